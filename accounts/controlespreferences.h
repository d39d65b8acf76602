#pragma once
// What the preference editor asks of the chart of accounts' record classes: the default payment
// terms of new customers and suppliers (P13, P14) must exist. Installed once by the program.

namespace accounts {

void installeControlesPreferences();

} // namespace accounts
