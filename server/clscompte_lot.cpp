// MajReportsN1EnLot: the labels and N-1 amounts of many accounts, as the account object writes
// them, without loading each account.

#include "server/clscompte.h"

#include "core/divers.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/societe.h"

#include <QHash>

namespace server {
namespace {

    // The supplementary fields the object carries (its slots).
    constexpr int kSlotsSupplements = 11;

    // The VAT rate: the object keeps it rounded to 4 decimals and writes it back as a double.
    bool tauxGarde(const vb::Variant& v)
    {
        if (v.kind() != vb::Kind::Double && v.kind() != vb::Kind::Single) return false;
        const double x = core::ValNum(v);
        const double a = core::Arrondi(x, 4);
        return v.kind() == vb::Kind::Double ? a == x : static_cast<float>(a) == static_cast<float>(x);
    }

    // A stored code kept by the object's translation to its letter and back.
    bool codeGarde(
        const vb::Variant& v, QString (*versLettre)(const QString&), QString (*versStocke)(const QString&))
    {
        if (!v.isString()) return false;
        const QString s = vb::CStr(v);
        return versStocke(versLettre(s)) == s;
    }

    struct Supplement
    {
        QString nom;
        bool texte = false;
    };

    // The columns of the chart read, in this order: the key, what the object would write again,
    // the supplementary fields, and the kind of VAT rate when the table has it.
    constexpr int kCle = 0, kNomC = 1, kCodeFam = 2, kUnite = 3, kNote = 4, kTxTva = 5, kTypeTva = 6,
                  kOptions = 7;
    constexpr int kEnSommeil = kOptions + int(ClsCompte::NombreOptions);
    constexpr int kTotaux = kEnSommeil + 1;
    constexpr int kSupplements = kTotaux + 8;

    // The current row of a recordset through its fields, taken once for the whole walk.
    class Ligne
    {
    public:
        explicit Ligne(const dao::Recordset& rs)
        {
            const int n = rs.fields().Count();
            m_champs.reserve(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                m_champs.push_back(rs(i));
        }
        vb::Variant operator()(int i) const { return m_champs[static_cast<std::size_t>(i)].Value(); }

    private:
        std::vector<dao::Field> m_champs;
    };

    QString selection(const QStringList& colonnes, const QString& table)
    {
        QStringList l;
        for (const QString& c : colonnes)
            l << u'[' + c + u']';
        return QStringLiteral("SELECT ") + l.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
    }

    QStringList colonnesPlan(const QList<Supplement>& supplements, bool avecTypeTaux)
    {
        QStringList c { QStringLiteral("Compte"), QStringLiteral("NomC"), QStringLiteral("CodeFam"),
            QStringLiteral("Unite"), QStringLiteral("Note"), QStringLiteral("TxTVA"),
            QStringLiteral("TypeTva") };
        for (int o = 0; o < ClsCompte::NombreOptions; ++o)
            c << ClsCompte::champOption(static_cast<ClsCompte::Option>(o));
        c << QStringLiteral("EnSommeil");
        for (int i : { 0, 1, 3, 4 })
            c << ClsCompte::champDebit(i) << ClsCompte::champCredit(i);
        for (const Supplement& s : supplements)
            c << s.nom;
        if (avecTypeTaux) c << QStringLiteral("TvaTypeTaux");
        return c;
    }

    // The chart row (read by colonnesPlan) as the object would write it again, its label and N-1
    // amounts aside: the object keeps "" for a Null text, which it would then write.
    bool ligneGardee(const Ligne& rs, bool avecTypeTaux, const QList<Supplement>& supplements)
    {
        const vb::Variant nomC = rs(kNomC);
        // An empty short name is written as the new label.
        if (!nomC.isString() || vb::CStr(nomC).isEmpty()) return false;
        for (int c : { kCodeFam, kUnite, kNote })
            if (!rs(c).isString()) return false;
        if (!tauxGarde(rs(kTxTva))) return false;
        if (!codeGarde(rs(kTypeTva), CodeTypeTVA, TypeTVAStocke)) return false;
        for (int c = kOptions; c <= kEnSommeil; ++c)
            if (rs(c).kind() != vb::Kind::Boolean) return false;
        // An analytic account has its split checked by the object.
        if (vb::CBool(rs(kOptions + int(ClsCompte::CAna)))) return false;
        for (int c = kTotaux; c < kSupplements; ++c)
            if (rs(c).kind() != vb::Kind::Currency) return false;
        for (int i = 0; i < supplements.size(); ++i) {
            const vb::Variant v = rs(kSupplements + i);
            // A text comes back as it is; any other value only when Null (a date is reformatted,
            // a number rewritten as a double).
            if (supplements[i].texte ? !v.isString() : !v.isNull()) return false;
        }
        return !avecTypeTaux
            || codeGarde(rs(kSupplements + int(supplements.size())), CodeTypeTauxTVA, TypeTauxTVAStocke);
    }

    QStringList colonnesTiers()
    {
        QStringList c { QStringLiteral("Compte") };
        for (int t = 0; t < ClsCompte::NombreTiers; ++t)
            c << ClsCompte::champTiers(static_cast<ClsCompte::Tiers>(t));
        c << QStringLiteral("Plafond");
        return c;
    }

    // The third-party row (read by colonnesTiers) that the object leaves as it is: every value
    // already the one it would write, no bank details to check.
    bool tiersGardes(const Ligne& rs)
    {
        for (int t = 0; t < ClsCompte::NombreTiers; ++t) {
            const vb::Variant v = rs(1 + t);
            if (!v.isString()) return false;
            const QString s = vb::CStr(v);
            if (t == ClsCompte::Civilite && CiviliteChargee(s) != s) return false;
            if (t >= ClsCompte::Banque && t <= ClsCompte::CleRib && !s.trimmed().isEmpty()) return false;
        }
        return rs(1 + ClsCompte::NombreTiers).kind() == vb::Kind::Currency;
    }

} // namespace

MajReportsN1EnLot::MajReportsN1EnLot(const QStringList& comptes)
    : m_journal(std::make_unique<session::JournalUtilisateurLot>())
{
    try {
        lit(comptes);
    } catch (const vb::Erreur&) {
        // Every account then goes through the object, which tells what fails.
        for (Etat& e : m_etats)
            e.simple = false;
    }
}

void MajReportsN1EnLot::lit(const QStringList& comptes)
{
    dao::Database& db = core::base().DbDossier;
    const dao::TableDef plan = db.tableDefs()(QStringLiteral("PlanCP"));
    m_tailleNom = plan.fields()(QStringLiteral("Nom")).Size();
    bool avecTypeTaux = false;
    for (int i = 0; i < plan.fields().Count() && !avecTypeTaux; ++i)
        avecTypeTaux
            = plan.fields()(i).Name().compare(QLatin1String("TvaTypeTaux"), Qt::CaseInsensitive) == 0;
    QList<Supplement> supplements;
    for (const QString& nom : ListeChampsSupplement(db, QStringLiteral("PlanCP"))) {
        if (supplements.size() >= kSlotsSupplements) break;
        const int type = plan.fields()(nom).Type();
        supplements.append({ nom, type == dao::dbText || type == dao::dbMemo });
    }

    // The accounts by key without regard to case, as a seek finds them; two of the file that
    // differ only by case are both the object's.
    m_comptes = comptes;
    m_etats.assign(static_cast<std::size_t>(comptes.size()), Etat {});
    m_places.reserve(comptes.size());
    for (qsizetype i = 0; i < comptes.size(); ++i) {
        const QString cle = comptes[i].toUpper();
        const auto it = m_places.constFind(cle);
        if (it == m_places.constEnd())
            m_places.insert(cle, i);
        else
            m_etats[static_cast<std::size_t>(*it)].doublon = m_etats[static_cast<std::size_t>(i)].doublon
                = true;
    }
    const auto place = [this](const vb::Variant& cle) -> Etat* {
        if (!cle.isString()) return nullptr;
        const auto it = m_places.constFind(vb::CStr(cle).toUpper());
        return it == m_places.constEnd() ? nullptr : &m_etats[static_cast<std::size_t>(*it)];
    };

    // The chart, read once.
    bool tiers = false;
    {
        dao::Recordset rs
            = db.OpenRecordset(selection(colonnesPlan(supplements, avecTypeTaux), QStringLiteral("PlanCP")),
                dao::dbOpenForwardOnly, dao::dbReadOnly);
        const Ligne ligne(rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            const vb::Variant cle = ligne(kCle);
            Etat* e = place(cle);
            if (!e) continue;
            ++e->lignes;
            const QString& compte = m_comptes[e - m_etats.data()];
            e->ligneGardee = vb::CStr(cle) == compte && ligneGardee(ligne, avecTypeTaux, supplements);
            e->tiers = (core::NatureCompte(compte)
                           & (ClsCompte::BitClient | ClsCompte::BitFournisseur | ClsCompte::BitAutreTiers))
                != 0;
            tiers = tiers || e->tiers;
        }
        rs.Close();
    }
    // The third parties' details, read once: each needs its one row, left as it is.
    if (tiers) {
        dao::Recordset rs = db.OpenRecordset(
            selection(colonnesTiers(), QStringLiteral("PlanTiers")), dao::dbOpenForwardOnly, dao::dbReadOnly);
        const Ligne ligne(rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            const vb::Variant cle = ligne(0);
            Etat* e = place(cle);
            if (!e) continue;
            ++e->lignesTiers;
            e->tiersGardes = vb::CStr(cle) == m_comptes[e - m_etats.data()] && tiersGardes(ligne);
        }
        rs.Close();
    }
    bool simples = false;
    for (Etat& e : m_etats) {
        e.simple = !e.doublon && e.lignes == 1 && e.ligneGardee
            && (!e.tiers || (e.lignesTiers == 1 && e.tiersGardes));
        simples = simples || e.simple;
    }
    if (!simples) return;
    m_lignesPlan = std::make_unique<dao::EnregistrementsParCle>(
        db, QStringLiteral("PlanCP"), QStringLiteral("Compte"));
    m_maj = db.CreateQueryDef(QString(),
        QStringLiteral(
            "PARAMETERS pNom Text(255), pDebit Currency, pCredit Currency, pDate DateTime, "
            "pCompte Text(255); UPDATE PlanCP SET Nom = pNom, DebitP1 = pDebit, CreditP1 = pCredit, "
            "DateDerModif = pDate WHERE Compte = pCompte"));
}

MajReportsN1EnLot::~MajReportsN1EnLot()
{
    if (m_maj.isNothing()) return;
    try {
        m_maj.Close();
    } catch (const vb::Erreur&) {
    }
}

bool MajReportsN1EnLot::ecrit(
    const QString& compte, const QString& nom, vb::Currency debit, vb::Currency credit)
{
    // The accounts usually come in the order they were given.
    qsizetype i = m_suivant < m_comptes.size() && m_comptes[m_suivant] == compte ? m_suivant : -1;
    if (i < 0) {
        const auto it = m_places.constFind(compte.toUpper());
        if (it == m_places.constEnd() || m_comptes[*it] != compte) return false;
        i = *it;
    }
    m_suivant = i + 1;
    // A label too long, a Null amount or an empty label are the object's to refuse.
    Etat& e = m_etats[static_cast<std::size_t>(i)];
    if (!e.simple || nom.isEmpty() || nom.size() > m_tailleNom) return false;
    e.simple = false;
    try {
        // Held in an edit by another workstation, the account goes to the object, which waits for
        // the record or refuses as it does.
        if (m_lignesPlan->etat(compte) != dao::EnregistrementsParCle::Libre) return false;
        m_maj.setParameter(QStringLiteral("pNom"), nom);
        m_maj.setParameter(QStringLiteral("pDebit"), vb::Variant(debit));
        m_maj.setParameter(QStringLiteral("pCredit"), vb::Variant(credit));
        m_maj.setParameter(QStringLiteral("pDate"), vb::Variant(vb::Now()));
        m_maj.setParameter(QStringLiteral("pCompte"), compte);
        m_maj.Execute(dao::dbFailOnError);
        if (m_maj.RecordsAffected() != 1) return false;
        m_journal->ecrit(
            QStringLiteral("Initialisation"), QStringLiteral("Mise à jour de comptes comptables"));
    } catch (const vb::Erreur&) {
        // The object writes the same values again, meets the same cause and tells it.
        return false;
    }
    return true;
}

} // namespace server
