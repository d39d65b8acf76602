#pragma once
// ClsCompte: one account of the chart (its row of PlanCP, its customer or supplier details in
// PlanTiers, its analytic split in PlanAna). The account number decides what the account may
// carry (vAttribut); a new account takes its default options from the company's Prefopt.dat
// and the preferences. MvtOk tells whether the account may take a movement on a journal; Maj
// writes it with its checks; CumulInit and CumulMaj keep its cumulated totals, moved by the
// difference the caller made so that other workstations' changes in between are kept; Supprime
// deletes an unused account.

#include "platform/vb/variant.h"
#include "server/objetenregistrement.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

namespace session {
class JournalUtilisateurLot;
}

namespace server {

class ClsCompte : public ObjetEnregistrement
{
public:
    // Attribute bits (NatureCompte).
    static constexpr int BitTresorerie = 1;
    static constexpr int BitAnalytique = 2;
    static constexpr int BitClient = 4;
    static constexpr int BitFournisseur = 8;
    static constexpr int BitAutreTiers = 16;
    static constexpr int BitTva = 32;

    // The thirteen options, in the order of Prefopt.dat's option strings.
    enum Option {
        CEch,
        CLet,
        CAna,
        CCum,
        CEnc,
        SEch,
        SLet,
        SAna,
        SGelD,
        SGelC,
        SQte,
        RLet,
        RPoint,
        NombreOptions
    };
    // The customer and supplier details.
    enum Tiers {
        Civilite,
        Interlocuteur,
        Adresse,
        Suite,
        CodeP,
        Ville,
        Pays,
        Tel,
        TelMobile,
        Fax,
        Internet,
        SiteInternet,
        Identifiant,
        CodeRgl,
        CodeGest,
        Domi,
        Banque,
        Guichet,
        CompteBqe,
        CleRib,
        HsPlace,
        NombreTiers
    };
    static constexpr int LignesAnalytiques = 100;

    ClsCompte();
    ~ClsCompte() override;

    using ObjetEnregistrement::Init;
    bool Positionne(const QString& id) override;
    bool PositionneT(const QString& id);
    bool PositionneA(const QString& id);
    // The shared cursor on the first account / the next one; copies nothing.
    bool LitPremier();
    bool LitSuivant();
    // A free account number under the root `racine`.
    QString NextFreeCode(const QString& racine = QString()) override;
    // The default options of a new account numbered `id`.
    void InitPrefOpt(const QString& id);

    // Loads the number, name, totals and creation date only; true when the account exists.
    bool CumulInit(const QString& id);
    // Non-zero when written.
    int CumulMaj();
    // Writes the carry-forward voucher of the N-1 balance on the closing journal (preference
    // "CLOTBJOU"), replacing the one it wrote before for the account; no voucher for a nil
    // balance. Its line moves the N totals of the account and the journal as an entered line
    // does. False, with the reason in VErreur, when nothing could be written. Maj calls it when
    // typed N-1 amounts change.
    bool MajReport();

    // Whether the account may take a movement: sens 1 debit, -1 credit (0: no sense check);
    // journal or roots (the roots win); montant the movement; ancien added to the balance.
    bool MvtOk(const QString& id, int sens = 0, const QString& journal = QString(),
        const std::optional<QString>& racines = std::nullopt,
        const std::optional<double>& montant = std::nullopt, double ancien = 0);
    // The entry-field check of an account typed on a voucher line.
    bool InitIdSaisi(QString& code, int sens = 0, const QString& journal = QString(),
        const std::optional<QString>& racines = std::nullopt, bool nonCreation = false,
        const std::optional<double>& montant = std::nullopt);

    int Maj(bool seulementMontants = false) override;
    // Maj for one account of a batch written inside the caller's workstation-wide transaction,
    // which commits or rolls back the batch as one: the same checks and writes, no transaction
    // level of its own (a refused account may leave part of its writes for the caller's rollback),
    // and the totals kept as written instead of read back. Refused outside a transaction.
    int MajDansLot();
    // Deletes an unused account with its details, analytic and bank rows; sMessage receives the
    // reason when it stays.
    bool Supprime(const QString& id, bool depuisListe = false, QString* sMessage = nullptr);
    static bool IsDansPieceAut(const QString& id);
    static bool IsDansEcrDiff(const QString& id);

    // Values.
    QString vCompte() const { return m_compte; }
    void setCompte(const QString& compte);
    QString vNom() const { return m_nom; }
    void setNom(const QString& nom) { change(m_nom, nom); }
    QString vNomc();
    void setNomc(const QString& nom) { change(m_nomC, nom.isEmpty() ? m_nom : nom); }
    QString vFam() const { return m_fam; }
    void setFam(const QString& famille);
    double vTva() const { return m_tva; }
    void setTva(double taux);
    QString vTypeTva() const { return m_typeTva; }
    void setTypeTva(const QString& lettre) { change(m_typeTva, lettre); }
    QString vTvaTypeTaux() const { return m_tvaTypeTaux; }
    void setTvaTypeTaux(const QString& lettre) { change(m_tvaTypeTaux, lettre); }
    QString vUnit() const { return m_unite; }
    void setUnit(const QString& unite);
    QString vNote() const { return m_note; }
    void setNote(const QString& note) { change(m_note, note); }
    bool option(Option o) const { return m_options[o]; }
    void setOption(Option o, bool valeur);
    bool vEnSommeil() const { return m_enSommeil; }
    void setEnSommeil(bool v) { change(m_enSommeil, v); }
    vb::Variant vDateCreat() const { return m_dateCreation; }
    vb::Variant vDateModif() const { return m_dateModif; }
    // Slots 0 (N), 1 (N+1), 2 (their sum, computed at load), 3 (N-1), 4 (N-2).
    vb::Currency vDebit(int i) const { return i >= 0 && i <= 4 ? m_debit[i] : vb::Currency(); }
    vb::Currency vCredit(int i) const { return i >= 0 && i <= 4 ? m_credit[i] : vb::Currency(); }
    void setDebit(int i, vb::Currency montant);
    void setCredit(int i, vb::Currency montant);
    QString tiers(Tiers t) const { return m_tiers[t]; }
    void setTiers(Tiers t, const QString& valeur);
    // 1 bank, 2 branch, 3 account, 4 key.
    QString vTrib(int i) const { return i >= 1 && i <= 4 ? m_tiers[Banque + i - 1] : QString(); }
    void setTrib(int i, const QString& valeur);
    vb::Currency vTPlaf() const { return m_plafond; }
    void setTPlaf(vb::Currency plafond);
    QString vAposte(int i) const { return i >= 1 && i <= LignesAnalytiques ? m_postes[i] : QString(); }
    double vApourcent(int i) const { return i >= 1 && i <= LignesAnalytiques ? m_pourcents[i] : 0; }
    void setAposte(int i, const QString& poste);
    void setApourcent(int i, double pourcent);
    int vAttribut() const { return m_attribut; }
    void setImportBalance(bool import) { m_importBalance = import; }
    bool estTiers() const { return (m_attribut & (BitClient | BitFournisseur | BitAutreTiers)) != 0; }
    bool analytiqueModifiee() const { return m_anaModifiee; }
    bool tiersModifies() const { return m_tiersModifies; }

    dao::Recordset vTable() const override;
    QString NomTable() const override { return QStringLiteral("PlanCP"); }

    // The names of the fields, in the orders of the enumerations.
    static QString champOption(Option o);
    static QString champTiers(Tiers t);
    // The fields of the debit and credit totals of slots 0, 1, 3 and 4 ("" for slot 2).
    static QString champDebit(int i);
    static QString champCredit(int i);

protected:
    bool charge(QString& id, int mode) override;
    bool curseurOuvert() const override;
    QString tableSupplements() const override { return QStringLiteral("PlanCP"); }
    void reinitialise() override;
    void messageInexistant(const QString& code) override;
    void videNom() override;

private:
    void videValeurs();
    void videTiers();
    void videAnalytique(int depuis = 1);
    void chargeTotaux(const dao::Recordset& rs);
    void chargeAnalytique(const QString& id);
    void relitTotaux();
    bool optionPermise(Option o) const;
    bool controleAvantEcriture(bool creation);
    bool controleN1();
    // Whether the carry-forward voucher of changed N-1 amounts may be written (journal, closing,
    // generated lines, the former line's lettering...), with the user's confirmation.
    bool controleReport();
    bool refuseJournalReport(const QString& journal);
    bool ControleEcrasement(const QString& id);
    bool aDesLignes(const QString& id, bool historique);
    void ecritLigne(dao::Recordset& rs, bool creation);
    int ecrit(bool lot);
    void ecritTiers();
    bool tiersDejaEcrits(const dao::Recordset& rs) const;
    void ecritAnalytique();

    QString m_compte, m_nom, m_nomC, m_fam, m_typeTva, m_tvaTypeTaux, m_unite, m_note;
    double m_tva = 0;
    std::array<bool, NombreOptions> m_options {};
    bool m_enSommeil = false;
    vb::Variant m_dateCreation, m_dateModif;
    std::array<vb::Currency, 5> m_debit {}, m_credit {}, m_debitCharge {}, m_creditCharge {};
    std::array<QString, NombreTiers> m_tiers;
    vb::Currency m_plafond;
    std::array<QString, LignesAnalytiques + 1> m_postes;
    std::array<double, LignesAnalytiques + 1> m_pourcents {};
    int m_attribut = 0;
    bool m_anaModifiee = false;
    bool m_tiersModifies = false;
    bool m_importBalance = false;
};

// The labels and N-1 amounts of a batch of accounts written inside the caller's workstation-wide
// transaction exactly as ClsCompte writes each one loaded, given them with setImportBalance(true)
// and updated by MajDansLot, at the cost of one prepared update per account: the chart and the
// third-party details read once, each row updated once no other workstation holds it in an edit
// (the record lock the object's edit takes, asked, not taken: the object lets it go long before the
// commit all the same). An account the object would write otherwise (one to create, a row or
// third-party details it would rewrite, bank details or an analytic split it would check, a row
// another workstation holds...)
// is left to the caller, which hands it to the object: the object then writes it, asks or refuses
// as it always does.
//
//     server::MajReportsN1EnLot lot(comptes);
//     if (!lot.ecrit(compte, nom, debit, credit)) ... c.Init(compte), c.setNom(nom)..., c.MajDansLot() ...
class MajReportsN1EnLot
{
public:
    explicit MajReportsN1EnLot(const QStringList& comptes);
    ~MajReportsN1EnLot();
    MajReportsN1EnLot(const MajReportsN1EnLot&) = delete;
    MajReportsN1EnLot& operator=(const MajReportsN1EnLot&) = delete;
    // True when written with its line of the user log; false when nothing was written and the
    // account goes through the object. Each account is written once by the batch.
    bool ecrit(const QString& compte, const QString& nom, vb::Currency debit, vb::Currency credit);

private:
    struct Etat
    {
        int lignes = 0; // chart rows under the key
        int lignesTiers = 0;
        bool doublon = false; // another account of the batch under the key
        bool ligneGardee = false;
        bool tiers = false;
        bool tiersGardes = false;
        bool simple = false; // to write here
    };
    void lit(const QStringList& comptes);
    QStringList m_comptes;
    QHash<QString, qsizetype> m_places; // by key in upper case
    qsizetype m_suivant = 0; // the place after the last account written
    std::vector<Etat> m_etats;
    std::unique_ptr<session::JournalUtilisateurLot> m_journal;
    std::unique_ptr<dao::EnregistrementsParCle> m_lignesPlan; // the chart's rows, for their locks
    dao::QueryDef m_maj;
    int m_tailleNom = 0;
};

// A stored title as the object loads it: its first letter, the rest in lower case.
QString CiviliteChargee(const QString& stockee);

// The letter code of a stored VAT type ("0" F, "1" C...) and of a kind of VAT rate ("1" N...),
// and back; "" for any other value.
QString CodeTypeTVA(const QString& stocke);
QString CodeTypeTauxTVA(const QString& stocke);
QString TypeTVAStocke(const QString& lettre);
QString TypeTauxTVAStocke(const QString& lettre);
// The fields of a record as VB's Write # puts them (Prefopt.dat): texts between double quotes,
// separated by commas, each trimmed.
QStringList ChampsEcrits(const QString& ligne);
// The option string of a line of Prefopt.dat as thirteen characters in the order of Option. The
// window that writes the file once wrote eleven characters in its own order, without the two
// freeze options: such a string is read in that order, the freeze options off.
QString OptionsPrefOpt(const QString& lues);

// An account object given, analytic (option CAna), whose distribution key names a first post.
bool AnalytiqueRenseigne(const ClsCompte* compte);

} // namespace server
