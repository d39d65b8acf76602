#pragma once
// The amount formulas: a text of numbers, the four operations and parentheses, evaluated as
// amounts (four-decimal fixed point). The callers put numbers in place of their own variables
// first. There is no syntax error: an operand that is not a number counts as 0, a missing one
// too, a division by zero leaves the left operand as it was; "*" and "/" bind more tightly than
// "+" and "-", operators of one class apply from left to right. A leading "-" belongs to its
// number (2*-3 is -6). More than twenty operands waiting (very deep nesting) is error 9.
//
//     core::EvalueFormule(QStringLiteral("(1250,50-250)*0,196"))   // 196,098 (comma locale)

#include "platform/vb/variant.h"

#include <QString>

namespace core {

vb::Currency EvalueFormule(const QString& formule);

} // namespace core
