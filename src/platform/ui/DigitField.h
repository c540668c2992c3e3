#pragma once

class QLineEdit;

namespace platform {

// What a number pad gives a field where there is none (a desktop keyboard): the field takes ASCII digits
// only, whether typed, pasted or committed by an input method, and a text holding anything else is refused
// whole. Where there is a soft keyboard it asks for digits.
void acceptDigitsOnly(QLineEdit *field);

} // namespace platform
