#pragma once
// A spin box for a count of pieces that takes the digits as they are typed. A number outside the
// range waits while it is typed; when the box is left (or Enter is pressed) a number above the
// maximum becomes the maximum, one below the minimum becomes the minimum and an empty box takes
// its empty value. A plain QSpinBox instead refuses the keys that leave the range, so "12" where 8
// is the most becomes "1", and puts its previous value back for a "0".

#include <QSpinBox>

namespace zo::ui {

class CountSpinBox : public QSpinBox {
public:
    // The box holds min..max; an empty box becomes emptyValue.
    CountSpinBox(int min, int max, int emptyValue, QWidget* parent = nullptr);

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int m_emptyValue;
};

} // namespace zo::ui
