#pragma once
// The scripted host of a grid: it records every call-back with its arguments and the grid's
// state at the time, and answers as the test says. The same host serves the tests of every
// window built on the grid.
//
//   grid::HoteScript hote;
//   hote.reponsesCellule = { 0 };          // the next CelluleLostFocus refuses, then -1
//   hote.pendant = [&](const QString& appel) { if (appel == "LigneLostFocus") grille.ErrScroll(1); };
//   ... hote.appels() == QStringList { "CelluleLostFocus", "LigneLostFocus" }

#include "grid/colonne.h"
#include "grid/evenements.h"

#include <QList>
#include <QMap>
#include <QQueue>
#include <QStringList>
#include <functional>

namespace grid {

class Scroll;

class HoteScript : public EvenementsScroll
{
public:
    // One call-back: its member, its first argument (the grid's name), what else it received,
    // and the grid's Cause and CurLig when it came.
    struct Appel
    {
        QString membre;
        QString nom;
        QString arguments;
        int cause = 0;
        int ligne = 0;
        QString colonne;
    };

    explicit HoteScript(Scroll* grille = nullptr)
        : m_grille(grille)
    {
    }
    void grille(Scroll* g) { m_grille = g; }

    // The members called, in order; with the line ("LigneGotFocus@3") when asked.
    QStringList appels(bool avecLigne = false) const;
    const QList<Appel>& journal() const { return m_journal; }
    void efface() { m_journal.clear(); }

    // Answers, taken in order; when empty, the defaults: -1 (CelluleLostFocus), true (LigneLostFocus,
    // SimpleClick).
    QQueue<int> reponsesCellule;
    QQueue<bool> reponsesLigne;
    QQueue<bool> reponsesClic;
    // The columns the host describes on demand, by identifier.
    QMap<QString, std::function<void(Colonne&)>> descriptions;
    // How the host describes a column anew for one line (SetFormatCol), when given.
    std::function<void(int ligne, Colonne&)> formatColonne;
    // Run inside each call-back, after it was recorded (e.g. to set ErrScroll or read cells).
    std::function<void(const QString& membre)> pendant;
    // Members this host does not have: they answer as a host without them (error 438).
    QStringList absents;

    bool DescriptionColonne(const QString& nomScroll, Colonne& colonne, const QString& identifiant) override;
    void CelluleGotFocus(const QString& nomScroll) override;
    int CelluleLostFocus(const QString& nomScroll) override;
    void LigneGotFocus(const QString& nomScroll) override;
    bool LigneLostFocus(const QString& nomScroll) override;
    bool SimpleClick(const QString& nomScroll, QString& identifiant, double ligne) override;
    void SetFormatLigne(const QString& nomScroll, double ligne) override;
    void SetFormatCol(const QString& nomScroll, int& ligne, Colonne& colonne) override;
    // Answers "<key>=<value>".
    QString GetLibelle(const vb::Variant& cle, const vb::Variant& valeur) override;
    void DessineRessource(const QString& nomScroll, long hdc, const QString& identifiant, const vb::Variant& valeur,
        long& gauche, long& haut, long& droite, long& bas) override;
    void GetStyles(int& ligne, const QString& identifiant, QString& texte, long& couleur, Police& police) override;
    void SortieScroll(const QString& nomScroll) override;
    void ForcerSortie(const QString& nomScroll) override;
    void retourentete2(const QString& nomScroll) override;
    void TriScroll(const QString& nomScroll, const QString& identifiant, const QString& champ, bool& croissant) override;
    void AvertirTriScroll(const QString& nomScroll, const QString& identifiant) override;
    void ParamCharge(const QString& nomScroll) override;
    void ModificationColonnage() override;
    void EvenementDansComplement(const QString& nomScroll, int code, const vb::Variant& a, const vb::Variant& b) override;

private:
    // Records the call; false when the test made this member absent.
    bool note(const QString& membre, const QString& nom, const QString& arguments = QString());

    Scroll* m_grille;
    QList<Appel> m_journal;
};

} // namespace grid
