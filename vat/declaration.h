#pragma once
// The declaration record: the header of the current declaration in EnteteTVA, its rubric values
// in LigneTVA, and the VAT credit carried in from the declaration before it.

#include "platform/vb/variant.h"

#include <QString>

namespace vat {

// The current declaration, as the return wizard holds it.
struct DeclarationCourante
{
    QString ReferenceDeclaration;
    vb::DateVB DateDebut;
    vb::DateVB DateFin;
    double CreditTVA = 0;
    bool Definitive = false;
};

// The actions of GereEnteteTVA.
enum class ActionEntete {
    Cherche, // look the reference up; true when found (the declaration loaded from its row)
    Nouvelle, // set up a new declaration for the reference's period; false for no reference
    Ecrit, // insert or update the reference's row, then read the credit again; false on failure
    Supprime, // delete the header and its rubric values in one transaction; false on failure
};

bool GereEnteteTVA(DeclarationCourante& declaration, ActionEntete action, const QString& reference);

// The VAT credit carried into a declaration starting on `debut`: the rubric JC value of the most
// recent declaration that starts before it (final or not); 0 when there is none.
double CreditTVAReporte(const vb::DateVB& debut);

// The Code of the declaration of that reference; 0 when there is none.
long CodeDeclaration(const QString& reference);

} // namespace vat
