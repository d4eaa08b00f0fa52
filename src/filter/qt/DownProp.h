/*
 * Declares the options page that ties six checkboxes to bits of the DefaultProperty setting and
 * two more to registry values. bits_ records, for each box, which bit it drives and whether a tick
 * means that bit is set. load, apply and commitExtra all work through these records.
 */
#pragma once
#include "app/qt/OptionsPage.h"

#include <vector>

class QCheckBox;

namespace tarnel {

class Registry;

// Options page of the default download-control scheme and the locality rule.
class CDownProp : public OptionsPage {
    Q_OBJECT
  public:
    CDownProp(Registry& registry, QWidget* parent = nullptr);
    QString title() const override { return QStringLiteral("下载控制"); }
    const char* languageSection() const override { return "DialogDownProp"; }
    void load(const SettingsStore& s) override;
    void apply(SettingsStore& s) override;
    void commitExtra() override;

  private:
    struct Bit {
        QCheckBox* box;
        int bit;
        bool tickedWhenSet;
    };
    Registry& registry_;
    std::vector<Bit> bits_;
    QCheckBox* animations_ = nullptr;
    QCheckBox* flash_ = nullptr;
};

} // namespace tarnel
