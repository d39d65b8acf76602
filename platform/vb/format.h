#pragma once
// VB's Format and Format$, under the program's convention (decimal ",", thousands blank,
// French day and month names). Both return text: Format$ is the same function here.
//
//  numbers  "0" "#" "." "," (thousands between digits, thousands scaling before the point),
//           "%", "E+"/"E-", literals ("\x", "..."); up to four sections "pos;neg;zero;null".
//           Rounding is half away from zero on the value as written with 15 digits.
//  dates    d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes after h), y yy yyyy, q, w, ww,
//           h hh n nn s ss, ttttt, c, AM/PM A/P AMPM; "/" and ":" as the convention writes them.
//  text     "@" (a character or a blank), "&" (a character or nothing), "<" ">" case, "!" left
//           to right; two sections "text;empty".
//  named    "General Number", "Currency", "Fixed", "Standard", "Percent", "Scientific",
//           "Yes/No", "True/False", "On/Off", "General Date", "Long Date", "Medium Date",
//           "Short Date", "Long Time", "Medium Time", "Short Time" (any case).
// Null gives "" (or the null section); Empty gives ""; a text that is neither a number nor a
// date comes back as it is under a number or date format.

#include "platform/vb/dates.h"

namespace vb {

QString Format(const Variant& v, const QString& format = {}, int premierJour = vbSunday,
    int premiereSemaine = vbFirstJan1);

} // namespace vb
