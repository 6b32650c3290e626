#pragma once

#include "instruments/isolating/special_range_window.h"

// Programs a free linear range into a V7537: input in V, mA or Hz, output in
// V or mA, in the smallest hardware range that holds the entered values. The
// load shows the range the instrument holds.
class Frm_7537Spezial : public SpecialRangeWindow {
    Q_OBJECT
public:
    explicit Frm_7537Spezial(QWidget* owner);

private:
    void load();
    void program() override;
};
