#pragma once
// ClsJournal: one journal of the company (its row of Journaux and, for a treasury journal, its
// bank-communication pair of JournauxEtebac). It gives a new journal its defaults, keeps the type
// and the allowed account roots consistent, checks a journal before writing it, answers the entry
// windows' questions about the dates open for entry, and keeps the cumulated totals and the last
// voucher reference of the journal (CumulInit, CumulMaj: the totals change by the difference the
// caller made, so that other workstations' changes in between are kept).

#include "platform/vb/variant.h"
#include "server/objetenregistrement.h"

#include <array>

namespace server {

class ClsJournal : public ObjetEnregistrement
{
public:
    ClsJournal();
    ~ClsJournal() override;

    using ObjetEnregistrement::Init;
    bool Positionne(const QString& id) override;
    // The JournauxEtebac cursor on the journal's first row.
    bool PositionneEte(const QString& code);
    QString NextFreeCode(const QString& apres = QString()) override;
    int Maj(bool seulementMontants = false) override;
    // Deletes journal `id` unless it has entries; `depuisListe`: called by the journal list.
    bool Supprime(const QString& id, bool depuisListe = false);

    // The entry-field check of a voucher header: the journal exists, is of type `typeJournal`
    // when given, and is not closed at `dateMvt` (the end of the fiscal years when missing; the
    // date is given back with its century).
    bool InitIdSaisi(QString& code, vb::Variant* dateMvt = nullptr, const QString& typeJournal = QString(),
        bool nonCreation = false);

    // The first date open for entry from `date` (today when Empty; given back), or Empty.
    vb::Variant DateSaisissable(vb::Variant& date);
    vb::Variant DateSaisissable();
    // The first and last dates open for entry, or both Empty.
    void PerSaisissable(vb::Variant& debut, vb::Variant& fin);

    bool CumulInit(const QString& id);
    // Non-zero when written.
    int CumulMaj();

    // Values.
    QString vCode() const { return m_code; }
    void setCode(const QString& code) { change(m_code, code); }
    QString vNom() const { return m_nom; }
    void setNom(const QString& nom) { change(m_nom, nom); }
    QString vType() const { return m_type; }
    // Another value than A, V, T, D becomes D (given back); a new type offers its advised roots.
    void setType(QString& type);
    QString vNote() const { return m_note; }
    void setNote(const QString& note) { change(m_note, note); }
    bool vFlCaisse() const { return m_caisse; }
    void setFlCaisse(bool caisse) { change(m_caisse, caisse); }
    QString vCmpt(int i) const { return i >= 1 && i <= 9 ? m_comptes[i - 1] : QString(); }
    void setCmpt(int i, const QString& compte);
    QString vCmptAtt() const { return m_compteAttente; }
    void setCmptAtt(const QString& compte) { change(m_compteAttente, compte); }
    QString vCmpts() const { return m_compteTresorerie; }
    void setCmpts(const QString& compte) { change(m_compteTresorerie, compte); }
    QString vRacines() const { return m_racines; }
    // Runs the roots check (line breaks become commas, given back); false leaves the roots.
    bool setRacines(QString& racines);
    QString vRacinesDefaut() const { return RacinesPreconisees(m_type); }
    QString vNumauto() const { return m_numAuto; }
    void setNumauto(const QString& mode) { change(m_numAuto, mode); }
    QString vNumPiece() const { return m_numPiece; }
    void setNumPiece(const QString& piece) { change(m_numPiece, piece); }
    QString vDomi() const { return m_domi; }
    void setDomi(const QString& domi) { change(m_domi, domi); }
    // 1 bank, 2 branch, 3 account, 4 key.
    QString vRib(int i) const { return i >= 1 && i <= 4 ? m_rib[i - 1] : QString(); }
    void setRib(int i, const QString& valeur);
    QString vEmet() const { return m_emet; }
    void setEmet(const QString& v) { change(m_emet, v); }
    QString vTranspac() const { return m_transpac; }
    void setTranspac(const QString& v) { change(m_transpac, v); }
    QString vCheque() const { return m_cheque; }
    void setCheque(const QString& v) { change(m_cheque, v); }
    // A date, or Null when never closed.
    vb::Variant vMoisClot() const { return m_moisClot; }
    void setMoisClot(const vb::Variant& date);
    QString vModeRapp() const { return m_modeRapp; }
    void setModeRapp(const QString& mode) { change(m_modeRapp, mode); }
    vb::Currency vMtDecouvert() const { return m_decouvert; }
    void setMtDecouvert(vb::Currency montant) { change(m_decouvert, montant); }
    // Slots 0 (year N), 1 (N+1), 2 (their sum, computed at load).
    vb::Currency vDebit(int i) const { return i >= 0 && i <= 2 ? m_debit[i] : vb::Currency(); }
    vb::Currency vCredit(int i) const { return i >= 0 && i <= 2 ? m_credit[i] : vb::Currency(); }
    void setDebit(int i, vb::Currency montant);
    void setCredit(int i, vb::Currency montant);
    // The bank-communication pair, slot 1.
    QString vEteMvt(int i) const { return i == 1 ? m_eteMvt : QString(); }
    QString vEteCarte(int i) const { return i == 1 ? m_eteCarte : QString(); }
    void setEteMvt(int i, const QString& v)
    {
        if (i == 1) change(m_eteMvt, v);
    }
    void setEteCarte(int i, const QString& v)
    {
        if (i == 1) change(m_eteCarte, v);
    }
    bool racinesModifiees() const { return m_racinesModifiees; }

    dao::Recordset vTable() const override;
    QString NomTable() const override { return QStringLiteral("Journaux"); }

    // The roots advised for a type of journal.
    static QString RacinesPreconisees(const QString& type);

protected:
    bool charge(QString& id, int mode) override;
    bool curseurOuvert() const override;
    QString tableSupplements() const override { return QStringLiteral("Journaux"); }
    void reinitialise() override;
    void messageInexistant(const QString& code) override;
    void videNom() override;

private:
    void videValeurs();
    void appliqueDefauts();
    bool controleRacines(QString& racines);
    bool controleAvantEcriture();
    void ecritLigne(dao::Recordset& rs, bool creation);
    void ecritEtebac();
    bool estMouvemente(const QString& table, const vb::Variant& debut, const vb::Variant& fin);
    void chargeTotaux(const dao::Recordset& rs);
    void relitTotaux();

    QString m_code, m_nom, m_type, m_note;
    bool m_caisse = false;
    std::array<QString, 9> m_comptes;
    QString m_compteAttente, m_compteTresorerie, m_racines, m_numAuto, m_numPiece, m_domi;
    std::array<QString, 4> m_rib;
    QString m_emet, m_transpac, m_cheque;
    vb::Variant m_moisClot = vb::Null;
    QString m_modeRapp = QStringLiteral("C");
    vb::Currency m_decouvert;
    std::array<vb::Currency, 3> m_debit {}, m_credit {};
    std::array<vb::Currency, 2> m_debitCharge {}, m_creditCharge {};
    QString m_numPieceCharge;
    QString m_eteMvt, m_eteCarte;
    bool m_racinesModifiees = false;
};

} // namespace server
