#pragma once
// The amount formulas: a text of numbers, the four operations and parentheses, evaluated as
// amounts (four-decimal fixed point). The callers put numbers in place of their own variables
// first. There is no syntax error: an operand that is not a number counts as 0, a missing one
// too, a division by zero leaves the left operand as it was; "*" and "/" bind more tightly than
// "+" and "-", operators of one class apply from left to right. A leading "-" belongs to its
// number (2*-3 is -6). More than twenty operands waiting (very deep nesting) is error 9.
// The windows where formulas are typed ask for the diagnostic, to tell the user what the
// evaluation passed over.
//
//     core::DiagnosticFormule d;
//     core::EvalueFormule(QStringLiteral("(1250,50-250)*0,196"), &d)   // 196,098 (comma locale)

#include "platform/vb/variant.h"

#include <QString>

namespace core {

struct DiagnosticFormule
{
    // An operand that is not a number, a missing operand, unbalanced parentheses, or a division
    // by zero: the value was computed as if the formula were right.
    bool malformee = false;
    bool divisionParZero = false;
};

vb::Currency EvalueFormule(const QString& formule, DiagnosticFormule* diagnostic = nullptr);

} // namespace core
