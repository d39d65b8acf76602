#pragma once
// The company's VAT settings (the tax-office fields of DefSte and the VAT-on-encashment switch)
// as the settings window reads and saves them, and the rubrics it lists. The save writes only
// these fields, into the row read again inside its transaction: the company information window,
// open meanwhile on the same row, keeps its own fields.

#include <QString>
#include <QStringList>

namespace vat {

struct ParametresTVA
{
    bool flEnc = false;
    QString nomTresor;
    QString adresseTresor;
    QString adresseTresorSuite;
    QString cptTresor;
    QString villeTresor;
    QString recetteTresor;
    QString dossierTresor;
    QString regime; // the stored code: "EM", "RM", "ET", "RT" or ""
    QString cleTresor;
    QString cdiTresor;
    QString inspTresor;
    friend bool operator==(const ParametresTVA&, const ParametresTVA&) = default;
};

// The open company's DefSte row (a null text reads as empty); the defaults without a row.
ParametresTVA LitParametresTVA();
// One transaction: the row read again, these fields written, the rest of the row untouched;
// then the company's state follows the switch (session::etatSociete().FlEnc). False when the row
// could not be written (told to the user) or the company has none.
bool EnregistreParametresTVA(const ParametresTVA& p);

// The entries of the rubric list: "code - label" of each visible rubric, by form then code.
QStringList RubriquesTVAVisibles();
// The rubric code of an entry of that list (before its first " - ", trimmed); "" without one.
QString CodeEntreeRubrique(const QString& entree);
// Whether the rubric of the CA3 form with that code exists and is an amount rubric (Type "V"),
// the only ones whose account roots can be edited.
bool RubriqueAvecRacines(const QString& code);

} // namespace vat
