#pragma once
// ClsRgl: the record class of payment terms (Modereglement and its lines ModereglementL, list
// "LMODREG", card frmModReg): a code, a name, a note and up to five lines (accounts/reglements.h).
// The account card checks and names the payment terms of a customer or supplier with it; the
// due-date writer reads the five lines.
//
// Payment terms given to an account (PlanTiers.CodeRgl) are not deleted: the refusal names the
// account.

#include "accounts/fiche.h"
#include "accounts/reglements.h"

namespace accounts {

class ClsRgl : public ClsFiche
{
public:
    ClsRgl();

    // The code typed in a field: true when the payment terms exist (loaded); `code` given back
    // trimmed.
    bool InitIdSaisi(QString& code);
    // Seeks the line (1 to 5) of the payment terms; true when it exists.
    bool PositionneL(const QString& code, int ligne);
    // Deletes the payment terms and their lines unless an account uses them (then false, with the
    // refusal shown while messages are on).
    bool Supprime(const QString& code, bool plusieurs = false);

    QString vNote() const { return m_note; }
    void setNote(const QString& note) { change(m_note, note); }

    // The lines, 1 to 5; each let follows the rules of a line.
    const LigneReglement& ligne(int n) const { return m_lignes.at(n - 1); }
    double vPour(int n) const { return ligne(n).pour; }
    QString vTypeP(int n) const { return ligne(n).typeP; }
    QString vModeP(int n) const { return ligne(n).modeP; }
    int vNj(int n) const { return ligne(n).nj; }
    int vJour(int n) const { return ligne(n).jour; }
    bool vMoisEntier(int n) const { return ligne(n).moisEntier; }
    void setPour(int n, double pour);
    void setTypeP(int n, const QString& type);
    void setModeP(int n, const QString& mode);
    void setNj(int n, int nj);
    void setJour(int n, int jour);
    void setMoisEntier(int n, bool moisEntier);

    // The first account whose payment terms are these; "" when none.
    static QString UsageReglement(const QString& code);

protected:
    void videEnregistrement() override;
    void litEnregistrement(dao::Recordset& principale) override;
    void ecritEntete(dao::Recordset& principale) override;
    void ecritLignes() override;
    bool controlesClasse() override;
    void supprimeDepuisListe(lists::Liste& liste) override;

private:
    // True when the terms may go: no account uses them (else the refusal, shown when `montre`).
    bool supprimable(const QString& code, bool montre);
    void modifieLigne(int n, const std::function<void(LigneReglement&)>& f);

    QString m_note;
    LignesDeReglement m_lignes {};
};

} // namespace accounts
