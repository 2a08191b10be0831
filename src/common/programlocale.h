#pragma once
// The program's locale: Chinese (China), so that what Qt writes of dates in
// its widgets and dialogs (month and day names, a calendar's headings, the
// file dialog's dates) is Chinese whatever the system's locale. Numbers stay
// as the program has them: it writes and reads them itself
// (common/numbertext, Money), and what Qt writes of them has no group
// separator, as under the C locale; both use '.' as the decimal point.
#include <QLocale>

namespace shopdesk {

// Makes it the default QLocale. main() calls it first, and so does every
// test executable, so that the tests run as the program does.
void useProgramLocale();

} // namespace shopdesk
