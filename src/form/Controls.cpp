/*
 * Keeps a number box's value clamped to Min..Max and converts it to and from whole-number text.
 */
#include "form/Controls.h"

#include "doc/IntegerText.h"

#include <cmath>
#include <limits>

// Min keeps its default of 0, so the box spans 0 to max.
NumberBox::NumberBox(double max, double value, bool readOnly, bool visible)
    : Max(max), ReadOnly(readOnly), Visible(visible) {
    SetValue(value);
}

void NumberBox::SetValue(double value) {
    // Max is clamped before Min, so if Min exceeds Max the value ends at Min.
    if (std::isnan(value))
        value = Min;
    if (value > Max)
        value = Max;
    if (value < Min)
        value = Min;
    m_value = value;
}

QString NumberBox::Text() const {
    // Rounded half away from zero, plain digits, no grouping.
    return QString::number(static_cast<qlonglong>(std::llround(m_value)));
}

// Reads with the whole qint64 range, so SetValue's clamp bounds the value: 5000 in a box with Max
// 1000 becomes 1000.
void NumberBox::SetText(const QString& text) {
    SetValue(static_cast<double>(ReadInteger(text, IntegerSyntax::Decimal, std::numeric_limits<qint64>::min(),
                                             std::numeric_limits<qint64>::max())));
}
