#pragma once
#include <QString>
#include <QVariant>
#include <vector>

// The value list of a bound grid column: how the column presents its values, and the stored
// values with the texts shown for them.
enum class ValuePresentation {
    Normal,    // the stored value as text
    CheckBox,  // a Yes/No value as a check box, toggled by a click
    ComboBox,  // a drop-down of the listed texts
};

struct ValueItem {
    QVariant Value;
    QString DisplayValue;
};

struct ValueItems {
    ValuePresentation Presentation = ValuePresentation::Normal;
    // Show DisplayValue in place of the stored value.
    bool Translate = false;
    // Accept only the listed values.
    bool Validate = false;
    // How many items the drop-down shows at once.
    int MaxComboItems = 5;
    std::vector<ValueItem> Items;

    void Clear() { Items.clear(); }
    void Add(const QVariant& value, const QString& displayValue) { Items.push_back({value, displayValue}); }
    // The display text of a stored value; the value's own text when it is not listed.
    QString displayText(const QVariant& value) const
    {
        for (const ValueItem& item : Items)
            if (item.Value == value)
                return item.DisplayValue;
        return value.toString();
    }
    // Does the column take the value: any value without validation, a listed one with it.
    bool accepts(const QVariant& value) const
    {
        if (!Validate)
            return true;
        for (const ValueItem& item : Items)
            if (item.Value == value)
                return true;
        return false;
    }
};
