#pragma once
// StdSais, the entry field of every window and the editor of the grids. What it accepts and
// shows is described by its kind (TypeChamp), its input format (Format) and its parameter
// string (Param); the rules live in saisie::ChampSaisie, this class binds them to a widget.
//
// Events, besides those of every control:
//   Change        the text changed;
//   Sortie        the field was left: ErreurSaisie() tells whether its input is refused and
//                 KeyLostFocus() which key left it; the handler puts back ValeurGotFocus or
//                 shows GetMessageErreur, the field itself says nothing;
//   Recherche     the search request: F4 (0) or the search button (1) of a field with "RCH";
//   Deplacement   a move request with a grid move code (CodeDeplacement), raised instead of
//                 moving the focus while GereDeplacements is on.

#include <QPointer>

#include "platform/forms/controle.h"
#include "platform/saisie/champ.h"
#include "platform/vb/variant.h"

namespace qorctl {

class ZoneSaisie;
class EditionSaisie;

// The messages the grid sends to its editor.
constexpr int MsgSaisieTerminee = 29706;
constexpr int MsgSaisieMaintenue = 29707;

// The move codes that Deplacement gives the grid.
enum CodeDeplacement : int {
    DeplaceSuivante = -1, // next cell (Enter, Tab, Right at the end of the text)
    DeplacePrecedente = -2, // previous cell (Shift+Tab, Left at the start of the text)
    DeplaceHaut = -3,
    DeplaceBas = -4,
    DeplacePageHaut = -5,
    DeplacePageBas = -6,
    DeplacePremiereLigne = -7, // Ctrl+Home
    DeplaceDerniereLigne = -8, // Ctrl+End
};

class StdSais : public forms::Control
{
public:
    StdSais(forms::Form* form, const QString& name);
    explicit StdSais(const forms::Emplacement& e);
    ~StdSais() override;

    QString TypeName() const override { return QStringLiteral("StdSais"); }

    // Setting the kind forgets the parameter string: the grid sets the kind, the format and,
    // only when the column has one, the parameter string, so a column without one must not
    // keep the previous column's.
    int TypeChamp() const { return m_champ.typeChamp(); }
    void TypeChamp(int v);
    QString Format() const { return m_champ.format(); }
    void Format(const QString& v);
    QString Param() const { return m_champ.param(); }
    void Param(const QString& v);

    QString Text() const;
    void Text(const QString& v);
    // A field that holds a path: the code writes and reads it in the program's form
    // ("C:\Données\..."), the user reads and types its Linux path.
    bool Chemin() const { return m_chemin; }
    void Chemin(bool v);
    // The default member: a number, a date, the letter of a choice or the text; Null when
    // the field is empty or its input is refused.
    vb::Variant Valeur() const;
    void Valeur(const vb::Variant& v);
    // The numeric value (0 for an empty field), in the company's currency when a rate is set.
    double ValeurNum() const;
    void ValeurNum(double v);
    // The date typed, as day, month and year (zeros when none).
    void DateSaisie(int& jour, int& mois, int& annee) const;
    // The text the field held when it got the focus.
    QString ValeurGotFocus() const { return m_champ.valeurGotFocus(); }

    // Conversion of an amount field (the currency converter): shows value × rate, or ÷ rate.
    double Taux() const { return m_champ.taux(); }
    void Taux(double v);
    bool TauxInverse() const { return m_champ.tauxInverse(); }
    void TauxInverse(bool v);

    // Read-only indicator: non-zero keeps the text from being edited.
    int LectureSeule() const { return m_lectureSeule; }
    void LectureSeule(int v);
    // Navigation keys raise Deplacement instead of moving the focus (the grid's editor).
    bool GereDeplacements() const { return m_gereDeplacements; }
    void GereDeplacements(bool v) { m_gereDeplacements = v; }

    // The next focus entry keeps ValeurGotFocus: the field gets the focus back after an
    // input error without forgetting the value to put back.
    void GardeFocus() { m_garde = true; }
    // Checks the input now; false leaves the reason in GetMessageErreur.
    bool ValideSaisie();
    QString GetMessageErreur() const { return m_champ.messageErreur(); }

    // The field's own tooltip.
    QString Hint() const { return m_hint; }
    void Hint(const QString& v);

    int SelStart() const;
    void SelStart(int v);
    int SelLength() const;
    void SelLength(int v);
    QString SelText() const;
    void SelText(const QString& v);

    // MsgSaisieTerminee: the edit of a cell ends (the input is checked and put in its normal
    // form when accepted); MsgSaisieMaintenue: an edit starts or goes on (a new
    // ValeurGotFocus).
    void Message(int message);

    forms::Evenement<> Change;
    forms::Evenement<> Sortie;
    forms::Evenement<int> Recherche;
    forms::Evenement<int> Deplacement;

    // The description the rules work from.
    const saisie::ChampSaisie& champ() const { return m_champ; }
    QString texteVisible() const override;

protected:
    QWidget* creeWidget(QWidget* parent) override;
    void connecte() override;
    void reinitialise() override;
    void copieDe(const forms::Control& modele) override;

private:
    friend class ZoneSaisie;
    friend class EditionSaisie;
    // The line of the widget, which may outlive this control (run-time array elements).
    QPointer<EditionSaisie> m_edition;

    ZoneSaisie* zone() const;
    void appliqueDescription();
    void afficheTexte();
    void entreeFocus();
    void sortieFocus(int touche);
    void texteEdite(const QString& texte);
    // The keys the field handles once the window and the control's KeyDown let them through;
    // true when the key was used.
    bool touche(int codeVb, int shift);

    saisie::ChampSaisie m_champ;
    int m_lectureSeule = 0;
    bool m_chemin = false;
    bool m_gereDeplacements = false;
    bool m_garde = false;
    bool m_miseAJour = false;
    QString m_hint;
};

} // namespace qorctl
