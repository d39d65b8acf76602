#pragma once
// ClsPiece: an automatic voucher model (table PieceE), a voucher pattern of up to 99 lines
// (PieceL), each with an account, a label (automatic label code and typed text), a side (1 debit,
// -1 credit), an amount formula (formules.h) and up to ten analytic posts with their percentages
// (PieceA). A scheduled model (a subscription) is generated every `vInter` months on day
// `vJourProg`, from the month of `vDebProg` to that of `vFinProg`; `vDateProg` is the date of
// the last voucher generated. Its sheet is frmPieces, its list "LPIECES".
//
//     ClsPiece p;
//     p.Init(QStringLiteral("LOYER"));           // mode 0
//     for (QString d = ...; !(d = p.GetNextdate(prev)).isEmpty(); ) ...

#include "accounts/fiche.h"

#include <array>

namespace accounts {

inline constexpr int LignesModele = 99;
inline constexpr int PostesLigneModele = 10;

class ClsPiece : public ClsFiche
{
public:
    ClsPiece();

    // ---- header
    QString vNote() const { return m_note; }
    void setNote(const QString& note) { change(m_note, note); }
    QString vType() const { return m_type; }
    void setType(const QString& type) { change(m_type, type); }
    QString vJournal() const { return m_journal; }
    void setJournal(const QString& journal) { change(m_journal, journal); }
    QString vDevise() const { return m_devise; }
    // A blank currency is the company's.
    void setDevise(const QString& devise);
    // 1 or 0, as a check box reads it; any non-zero value sets it.
    int vAuto() const { return m_auto ? 1 : 0; }
    void setAuto(int valeur) { change(m_auto, valeur != 0); }
    bool vSimul() const { return m_simul; }
    void setSimul(int valeur) { change(m_simul, valeur != 0); }
    int vJourProg() const { return m_jourProg; }
    void setJourProg(int jour) { change(m_jourProg, jour); }
    int vInter() const { return m_inter; }
    void setInter(int intervalle) { change(m_inter, intervalle); }
    // The schedule's dates (Empty when none). The first and last months take "mm/yy" (the first
    // of that month) or a date; two-digit years follow the century window.
    vb::Variant vDebProg() const { return m_debProg; }
    void setDebProg(const vb::Variant& mois) { change(m_debProg, mois_(mois)); }
    vb::Variant vFinProg() const { return m_finProg; }
    void setFinProg(const vb::Variant& mois) { change(m_finProg, mois_(mois)); }
    vb::Variant vDateProg() const { return m_dateProg; }
    void setDateProg(const vb::Variant& date);

    // ---- lines 1 to 99
    QString vCmpt(int i) const { return ligne(i).compte; }
    void setCmpt(int i, const QString& compte) { change(ligne(i).compte, compte); }
    QString vLibA(int i) const { return ligne(i).libAuto; }
    void setLibA(int i, const QString& code) { change(ligne(i).libAuto, code); }
    QString vLibM(int i) const { return ligne(i).libManu; }
    void setLibM(int i, const QString& libelle) { change(ligne(i).libManu, libelle); }
    int vSens(int i) const { return ligne(i).sens; }
    void setSens(int i, int sens) { change(ligne(i).sens, sens); }
    QString vFormule(int i) const { return ligne(i).formule; }
    void setFormule(int i, const QString& formule) { change(ligne(i).formule, formule); }
    // ---- analytic posts 1 to 10 of line i
    QString vAposte(int i, int j) const { return poste(i, j).poste; }
    void setAposte(int i, int j, const QString& code);
    double vApourcent(int i, int j) const { return poste(i, j).pourcent; }
    void setApourcent(int i, int j, double pourcent);
    bool analytiqueModifie() const { return m_analytiqueModifie; }

    // Seeks "=" the line (on "CodeLig") or the line's post (on "CodeLigLigA"): true when found,
    // the row becoming current.
    bool PositionneL(const QString& code, int ligne);
    bool PositionneLA(const QString& code, int ligne, int ligA);

    // The check of the formula typed on line `ligne`; `formule` comes back in its stored form.
    // A refusal becomes the message and, with messages on, is shown under "Erreur de saisie".
    bool IsFormuleOk(QString& formule, int ligne);

    // The due date after `precedente` (when given) or the next one of the schedule held: day
    // vJourProg (the month's last when shorter) of the month after the last generation, or of
    // the first month; Empty outside the months of the schedule.
    vb::Variant GetNextdate(const vb::Variant& precedente = vb::Variant());
    // The code of the next scheduled model after `code` in code order ("" when none), which
    // becomes the object's model. The date plays no part.
    QString GetAGenerer(const vb::Variant& date, const QString& code);

    // Removes line n from memory: the lines below move up one with their posts; line 99 is blank.
    void EnleveLigneEnMemoire(int n);
    // Opens a blank line n in memory: the lines from n move down one with their posts; line 99
    // goes (the window lets a line be inserted only while it is blank).
    void InsereLigneEnMemoire(int n);

    // Deletes the model, its lines and its posts, in one transaction; false (the message kept)
    // when nothing was deleted.
    bool Supprime(const QString& code);
    // The list's deletion of its marked models (or of the current one).
    void SupprimePieceAuto(lists::Liste& liste);
    // The list's filter of the check buttons "&Abonnem." (scheduled) and "Ma&nuelles".
    static QString ConditionFiltre(bool abonnements, bool manuelles);

protected:
    void videEnregistrement() override;
    void litEnregistrement(dao::Recordset& principale) override;
    void ecritEntete(dao::Recordset& principale) override;
    void ecritLignes() override;
    void nouvelEnregistrement() override;
    QStringList manquants() const override;
    bool controlesClasse() override;
    void supprimeDepuisListe(lists::Liste& liste) override;
    bool autreAction(lists::Liste& liste, int action) override;

private:
    struct Poste
    {
        QString poste;
        double pourcent = 0;
        bool operator==(const Poste&) const = default;
    };
    struct Ligne
    {
        QString compte, libAuto, libManu, formule;
        int sens = 0;
        std::array<Poste, PostesLigneModele> postes;
        bool vide() const;
    };
    Ligne& ligne(int i);
    const Ligne& ligne(int i) const;
    Poste& poste(int i, int j);
    const Poste& poste(int i, int j) const;
    static vb::Variant mois_(const vb::Variant& valeur);
    // The defaults of what a model left empty: the fiscal years' months, day 1, interval 1.
    void completeProgramme();

    QString m_note, m_type, m_journal, m_devise;
    bool m_auto = false, m_simul = false;
    int m_jourProg = 0, m_inter = 0;
    vb::Variant m_debProg, m_finProg, m_dateProg;
    std::array<Ligne, LignesModele> m_lignes;
    bool m_analytiqueModifie = false;
};

} // namespace accounts
