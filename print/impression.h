#pragma once
// The print job (TravailImpression) and the print engine as its callers see it. The engine
// installs itself at start; until it does, the default engine runs no job and says so.

#include <QList>
#include <QPair>
#include <QString>

namespace print {

struct TravailImpression
{
    QString TypeEdition; // the edition code (a list code, "SYS_MODELE"...)
    int NumEdition = 0;
    QString ModeSortie; // one character: "I" the printer...
    void* Proprietaire = nullptr; // the window the engine calls back (FROMQORIMPR), when any
    void* Source = nullptr; // the window printed
    int Exemplaires = 1;
    QString Titre;
    QString CodeListe;
    bool ParMoteur = true; // false: the screen edition
    bool DepuisListe = false;
    double TauxEuro = 6.55957;
    bool Francs = false;
    int Parametrage = 0; // the saved parameter set chosen (0: none)
    // Edition variables given by the caller: "Date Edition", the initial statement "INITSQL"...
    QList<QPair<QString, QString>> Variables;
};

class MoteurImpression
{
public:
    virtual ~MoteurImpression() = default;
    // Runs one prepared job to its output; false when it could not (the user was told).
    virtual bool ImprimeEdition(TravailImpression& travail);
    // The program's current output kind.
    virtual QString ModeSortieCourant() { return QStringLiteral("I"); }
};

MoteurImpression& moteurImpression();
// nullptr goes back to the default engine; returns the one replaced.
MoteurImpression* installeMoteurImpression(MoteurImpression* moteur);

// A list print under way (the preview reads it; the end of a job clears it).
bool& impressionListeEnCours();

} // namespace print
