/*
 * Keeps the VAT rows attached to a payment line in TVAEncaissement and plugs their upkeep into the
 * voucher writers. RegistrePaiement works on one line at a time: Ouvre accepts or refuses it,
 * finds its sign and default document type, then Charge reads the rows; Enregistre relies on all
 * of that and so must follow a successful Ouvre. Amounts are signed in the table and positive in
 * the grid, MontantSigne converting between the two. A filled DeclarationTVA locks rows, which the
 * deletions here respect by a condition or by a count made first. installeRegistre stacks the
 * register's services over those already in place.
 */
#include "vat/registre.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "entry/voisinsecritures.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "session/societe.h"
#include "vat/calculregistre.h"
#include "vat/codes.h"
#include "vat/ecriture.h"
#include "vat/lecture.h"

#include <cmath>

namespace vat {

namespace {

    // Bits of the account attribute, tested with & because they combine: 36 is a client account
    // (4) that also has the encashment bit (32), and Ouvre accepts it as a third party.
    constexpr int BitClient = 4;
    constexpr int BitFournisseur = 8;
    constexpr int BitTvaEncaissement = 32;

    const QString kMessageJournal = QStringLiteral("i#Le journal n'est pas de type trésorerie ou opérations diverses.")
        + QStringLiteral("Pour consulter ou modifier la TVA sur encaissements, ")
        + QStringLiteral("vous devez sélectionner un journal de trésorerie ou d'opérations diverses.");

    QString messageCompteTVA(const QString& compte)
    {
        return QStringLiteral("i#Le compte ") + compte + QStringLiteral(" est un compte de TVA gérant l'encaissement.")
            + QStringLiteral("@Vous ne pouvez pas consultez la TVA sur encaissements depuis ce type de compte.")
            + QStringLiteral("Pour consulter ou modifier la TVA sur encaissements, vous devez :")
            + QStringLiteral("@- choisir un journal de trésorerie.")
            + QStringLiteral(
                "@- Sélectionner la pièce correspondant au règlement sur lequel vous souhaitez définier la TVA sur encaissement")
            + QStringLiteral("@- Vous positionner sur l'écriture de tiers (Compte 40 ou 41)")
            + QStringLiteral("@- Puis cliquez sur le bouton 'TVA sur encaissements'.");
    }

    // The register rows of a payment line that a declaration took.
    long lignesDeclarees(long numero)
    {
        return vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM TVAEncaissement WHERE NumeroEcriture = ")
            + QString::number(numero) + QStringLiteral(" AND Nz(DeclarationTVA, '') <> ''")));
    }

} // namespace

// The sign of `valeur` is dropped first, so the result depends on the type, `signe` and the mode
// alone. For -120 of type "F" with signe -1: mode 0 gives 120, mode 1 gives 120, mode 2 gives
// -120. Mode 1 ignores `signe`, and a type other than "F" and "A" stays positive in all three.
vb::Variant MontantSigne(const vb::Variant& valeur, int signe, const QString& typeDoc, int mode)
{
    const double absolu = std::abs(core::ValNum(valeur));
    switch (mode) {
    case 0:
        return absolu;
    case 1:
        return typeDoc == u"A" ? -absolu : absolu;
    case 2:
        return (typeDoc == u"F" || typeDoc == u"A") && signe < 0 ? -absolu : absolu;
    default:
        return vb::Variant();
    }
}

// The account is judged before the journal, so a refusal names the first obstacle met. Number,
// account and default date are stored even when the line is refused; sign, amount and rows are
// read after both checks have passed.
bool RegistrePaiement::Ouvre(
    long numero, const QString& compte, int attribut, const QString& typeJournal, const vb::Variant& dateReglement)
{
    m_numero = numero;
    m_compte = compte;
    m_dateDefaut = dateReglement;
    m_message.clear();
    const bool client = (attribut & BitClient) != 0;
    const bool tiers = client || (attribut & BitFournisseur) != 0;
    const bool journalPermis = typeJournal == u"T" || typeJournal == u"D";
    if (!tiers) {
        // For an account that is no third party, the encashment bit is looked at first: an
        // attribute of 32 gets the VAT account message whatever the journal type.
        if (attribut & BitTvaEncaissement)
            m_message = messageCompteTVA(compte);
        else if (!journalPermis)
            m_message = kMessageJournal;
        else
            m_message = QStringLiteral("!#Le compte ") + compte + QStringLiteral(" n'est pas un compte de tiers")
                + QStringLiteral("@Vous ne pouvez pas enregistrer de TVA sur Encaissement sur cette écriture.");
        return false;
    }
    if (!journalPermis) {
        m_message = kMessageJournal;
        return false;
    }
    dao::Recordset rs = core::OuvreRecordsetTable(
        core::base().DbDossier, QStringLiteral("Ecritures"), std::nullopt, QStringLiteral("Numero"));
    if (core::ChercheCle(rs, QStringLiteral("="), { static_cast<int>(numero) })) {
        // This is the three-argument function of core, not the one above. Given an amount of 1, it
        // returns just the sign that Sens and Signe make together, which m_signe keeps as 1 or -1.
        const vb::Currency unite = core::MontantSigne(core::ValeurChamp(rs, QStringLiteral("Sens")),
            core::ValeurChamp(rs, QStringLiteral("Signe")), vb::Variant(1));
        m_signe = unite.toDouble() < 0 ? -1 : 1;
        m_montant = core::ValNum(core::ValeurChamp(rs, QStringLiteral("Montant")));
    }
    core::FermeRecordset(rs);
    // The product is positive for an invoice-like payment, the client side being reversed. A
    // client line of 120 with m_signe -1 gives 1 * -1 * -1 = 1, so "F"; a supplier line of 120
    // with m_signe -1 gives -1, so "A". An amount of zero also ends in "A".
    const int produit = (m_montant > 0 ? 1 : (m_montant < 0 ? -1 : 0)) * m_signe * (client ? -1 : 1);
    m_typeDefaut = produit > 0 ? QStringLiteral("F") : QStringLiteral("A");
    Charge();
    return true;
}

void RegistrePaiement::Charge()
{
    // Rows and lock are reset before reading, since Enregistre calls this again on the same object
    // and old rows would otherwise pile up.
    m_lignes.clear();
    m_lectureSeule = false;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT * FROM TVAEncaissement WHERE NumeroEcriture=") + QString::number(m_numero),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        LigneGrilleRegistre l;
        l.reference = TexteChamp(rs, QStringLiteral("Reference"));
        l.compte = TexteChamp(rs, QStringLiteral("Compte"));
        l.dateTVA = core::ValeurChamp(rs, QStringLiteral("DateTVA"));
        l.dateDoc = core::ValeurChamp(rs, QStringLiteral("DateDoc"));
        l.libelle = TexteChamp(rs, QStringLiteral("Libelle"));
        l.typeDoc = TexteChamp(rs, QStringLiteral("TypeDoc"));
        l.declaration = TexteChamp(rs, QStringLiteral("DeclarationTVA"));
        // Mode 0 removes the stored sign; the type alone tells a credit note in the grid.
        l.montant = core::ValNum(MontantSigne(core::ValeurChamp(rs, QStringLiteral("Montant")), m_signe, l.typeDoc, 0));
        // One declared row is enough to lock the whole register, not just that row.
        if (!l.declaration.isEmpty()) m_lectureSeule = true;
        m_lignes << l;
        rs.MoveNext();
    }
    core::FermeRecordset(rs);
}

// Expects the grid's form, where the type carries the sign: an "F" of 100 and an "A" of 30 total
// 70. The sign argument 1 has no effect in mode 1.
double RegistrePaiement::Total(const QList<LigneGrilleRegistre>& lignes)
{
    double total = 0;
    for (const LigneGrilleRegistre& l : lignes) total += core::ValNum(MontantSigne(l.montant, 1, l.typeDoc, 1));
    return total;
}

// The saving deletes and rewrites the rows, so `lignes` must be the complete grid: a row missing
// from it is lost, and an empty list empties the register.
bool RegistrePaiement::Enregistre(const QList<LigneGrilleRegistre>& lignes)
{
    const bool fait = EcritEnTransaction(QStringLiteral("Registre de TVA sur Encaissements (SAVE)"), [&] {
        // Read inside the bracket: another workstation may have declared the register meanwhile.
        if (lignesDeclarees(m_numero) > 0) {
            core::MsgBoite(QStringLiteral("!#Ce registre a été déclaré en TVA, il ne peut plus être modifié."), TitreRegistre);
            return false;
        }
        // This DELETE has no condition on DeclarationTVA. The count just above is what keeps
        // declared rows out of its reach, so both must stay in this order within the same
        // transaction.
        core::ExecuteSQL(QStringLiteral("DELETE * FROM TVAEncaissement WHERE NumeroEcriture = ") + QString::number(m_numero));
        dao::Recordset rs
            = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("TVAEncaissement"));
        for (const LigneGrilleRegistre& l : lignes) {
            if (l.compte.trimmed().isEmpty() || l.montant == 0) continue;
            // The type is settled before the amount is written, because mode 2 needs it to choose
            // the sign.
            const QString type = l.typeDoc.isEmpty() ? m_typeDefaut : l.typeDoc;
            rs.AddNew();
            rs(QStringLiteral("NumeroEcriture")) = static_cast<int>(m_numero);
            rs(QStringLiteral("Reference")) = l.reference.left(20);
            rs(QStringLiteral("Compte")) = l.compte.trimmed();
            // An empty date leaves the field of the new row unset instead of assigning an empty
            // value.
            if (!core::EstVide(l.dateTVA)) rs(QStringLiteral("DateTVA")) = l.dateTVA;
            if (!core::EstVide(l.dateDoc)) rs(QStringLiteral("DateDoc")) = l.dateDoc;
            rs(QStringLiteral("TypeDoc")) = type;
            // With m_signe -1, a grid amount of 100 of type "F" is stored as -100, and Charge
            // shows it as 100 again.
            rs(QStringLiteral("Montant")) = MontantSigne(l.montant, m_signe, type, 2);
            rs(QStringLiteral("Libelle")) = l.libelle.left(120);
            rs(QStringLiteral("DeclarationTVA")) = NonDeclaree;
            if (!StockeLigne(rs)) return false;
        }
        core::FermeRecordset(rs);
        return true;
    });
    // The rows are read again after a successful save, so the members show what was stored:
    // skipped lines gone, default types filled in. After a failure they keep the previous reading.
    if (fait) Charge();
    return fait;
}

// The "O" mark is written last, after the deletion and its journal entry. A failure on the way
// returns false without the mark, so the check runs again at the next call.
bool VerifieRegistre()
{
    const QString section = QStringLiteral("Verification lettrage");
    const QString cle = QStringLiteral("VerifRegistre");
    try {
        if (core::LitIniAux(section, cle) == u"O") return true;
        // Only the undeclared rows of entry lines that exist no more: the rows of lines on other
        // accounts (the ECX import writes some) are kept.
        const QString orphelines = QStringLiteral(" FROM TVAEncaissement WHERE Nz(DeclarationTVA, '') = ''")
            + QStringLiteral(" AND NumeroEcriture NOT IN (SELECT Numero FROM Ecritures)")
            + QStringLiteral(" AND NumeroEcriture NOT IN (SELECT Numero FROM HEcritures)");
        // The count and the DELETE share the same condition text. A line found in either Ecritures
        // or HEcritures keeps its rows, and a count of zero skips both the transaction and the
        // journal.
        const long nombre = vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*)") + orphelines));
        if (nombre > 0) {
            if (!EcritEnTransaction(QStringLiteral("Vérification registre"), [&] {
                    core::ExecuteSQL(QStringLiteral("DELETE *") + orphelines);
                    return true;
                }))
                return false;
            session::JournalUtilisateur(QStringLiteral("TVA sur encaissements"),
                QStringLiteral("Vérification du registre : %1 ligne(s) sans écriture supprimée(s)").arg(nombre));
        }
        core::EcritIniAux(section, cle, QStringLiteral("O"));
        return true;
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("Vérification registre"), e.numero(), e.description());
        return false;
    }
}

// True means that the statement ran, not that the register is empty: with three rows of which one
// is declared, two go and the result is still true. Nz makes a Null DeclarationTVA count as
// undeclared.
bool SupprimeRegistre(long numero, bool afficher)
{
    try {
        core::ExecuteSQL(QStringLiteral("DELETE * FROM TVAEncaissement WHERE NumeroEcriture = ") + QString::number(numero)
            + QStringLiteral(" AND Nz(DeclarationTVA, '') = ''"));
        return true;
    } catch (const vb::Erreur& e) {
        if (afficher)
            core::MsgBoite(QStringLiteral("!#La suppression du registre associé à cette écriture n'a pas été effectuée.")
                + QStringLiteral("\r\nErr ") + QString::number(e.numero()));
        return false;
    }
}

QString DeclarationPiece(long piece)
{
    dao::Recordset rs = core::OuvreRecordsetTable(
        core::base().DbDossier, QStringLiteral("EcrEnt"), std::nullopt, QStringLiteral("Piece"));
    QString declaration;
    // The trim makes a value of blanks alone read as undeclared.
    if (core::ChercheCle(rs, QStringLiteral("="), { static_cast<int>(piece) }))
        declaration = TexteChamp(rs, QStringLiteral("DeclarationTVA")).trimmed();
    core::FermeRecordset(rs);
    return declaration;
}

namespace {

    // The voucher writers' services with the register's members, over those installed before.
    class ServicesRegistre : public entry::ServicesEcritures
    {
    public:
        // The services that were active before, not owned here; installeRegistre sets it before
        // this object is put in use.
        entry::ServicesEcritures* dessous = nullptr;
        bool DelettreCode(const QString& code, const QString& compte) override
        {
            // Lettering codes are not the register's business, so the call goes down the chain.
            // The qualified call to the base class avoids virtual dispatch, which would come
            // straight back here.
            return dessous ? dessous->DelettreCode(code, compte) : entry::ServicesEcritures::DelettreCode(code, compte);
        }
        QString CodeLettrageSuivant(const QString& compte) override
        {
            return dessous ? dessous->CodeLettrageSuivant(compte) : entry::ServicesEcritures::CodeLettrageSuivant(compte);
        }
        // Answered here without consulting `dessous`, as is the lettering update below.
        bool SupprimeTvaEncaissement(long numero, bool afficher) override { return SupprimeRegistre(numero, afficher); }
        // Works out the register lines of a lettering, then writes them. The two text arguments
        // change places in the call: the code comes first there, the account second.
        void MajTvaEncaissementLettrage(const QString& compte, const QString& code) override
        {
            QList<LigneRegistre> lignes;
            CalculRegistreLettrageCompte(code, compte, lignes);
            EcritLignesRegistre(lignes);
        }
    };

    // Kept in the process state because the voucher writers hold a bare pointer to `services`,
    // which must outlive the installation.
    struct EtatRegistre
    {
        ServicesRegistre services;
    };

} // namespace

void installeRegistre()
{
    EtatRegistre& etat = core::processus().etat<EtatRegistre>();
    entry::ServicesEcritures* actuels = &entry::servicesEcritures();
    // Without this test a second call would make `dessous` point to the object itself, and
    // DelettreCode would call itself without end.
    if (actuels == &etat.services) return;
    etat.services.dessous = actuels;
    entry::installeServicesEcritures(&etat.services);
}

} // namespace vat
