/*
 * Moves entries booked on a wrong journal, account or analytic post to the right one, or splits
 * the entries of an account again by its distribution key. LanceReimputation checks the request,
 * asks for confirmation, writes the user journal, then starts one of four runs and tells the
 * count. The journal, account and distribution runs list their targets first, then rewrite each
 * one through surPieceReservee, with its own reservation and transaction, so a failure leaves the
 * others done. ReimputeAnalytique instead changes all its lines in one transaction. The runs
 * themselves neither check the request nor ask anything, so a direct caller must have done so.
 */
#include "deferred/reimputation.h"

#include "company/clespreferences.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/acces.h"
#include "session/societe.h"

#include <QHash>
#include <QStringList>

namespace deferred {

namespace {

    const QString kTitre = QStringLiteral("Validation");
    const QString kNonAnalytique = QStringLiteral("!#Ce compte n'est pas déclaré comme gérant l'analytique.@Vous devez "
                                                  "sélectionner un autre compte pour réimputer les écritures.");
    const QString kAucune = QStringLiteral("Aucune écriture correspondant aux critères sélectionnés n'a été trouvée.");
    const QString kAucuneAna
        = QStringLiteral("Aucune écriture analytique correspondant aux critères sélectionnés n'a été trouvée.");

    QString format(double s)
    {
        return vb::Format(vb::Variant::date(s), QStringLiteral("dd/mm/yy"));
    }

    // The searched column is also the one selected, so a row found gives a value that is not Null,
    // and Null means no such code. Table and column are written as they stand and must be names
    // fixed in the code.
    bool existe(const QString& table, const QString& champ, const QString& code)
    {
        Requete r;
        return !r.premiereValeur(QStringLiteral("SELECT ") + champ + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                                 + champ + QStringLiteral(" = ") + r.texte(code))
                    .isNull();
    }

    // The count is only a probe and its value is dropped; a database error of whatever kind reads
    // as "no such table".
    bool tableExiste(const QString& table)
    {
        try {
            core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM ") + table);
            return true;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    // The closing is kept as a date series, so that it compares directly with the period and the
    // financial year, and adding 1 gives the next day.
    struct InfoJournal
    {
        QString type;
        double cloture = 0; // the last closed day, 0 when none
    };
    // Gives nothing when the code has no row, which callers must tell apart from a journal that
    // exists but has no closing.
    std::optional<InfoJournal> journal(const QString& code)
    {
        Requete r;
        dao::Recordset rs = r.ouvre(
            QStringLiteral("SELECT Type, DernMoisClot FROM Journaux WHERE Code = ") + r.texte(code), dao::dbOpenSnapshot);
        std::optional<InfoJournal> j;
        if (!rs.Eof())
            j = InfoJournal { TexteRogne(rs(QStringLiteral("Type")).Value()),
                SerieDate(rs(QStringLiteral("DernMoisClot")).Value()) };
        rs.Close();
        return j;
    }

    // The class is the first character of the account number, taken from the number asked for:
    // 607100 gives "6".
    struct InfoCompte
    {
        bool analytique = false;
        QString classe;
    };
    std::optional<InfoCompte> compte(const QString& numero)
    {
        Requete r;
        dao::Recordset rs
            = r.ouvre(QStringLiteral("SELECT Compte, FLCana FROM PlanCP WHERE Compte = ") + r.texte(numero), dao::dbOpenSnapshot);
        std::optional<InfoCompte> c;
        if (!rs.Eof()) c = InfoCompte { core::ValNum(rs(QStringLiteral("FLCana")).Value()) != 0, numero.left(1) };
        rs.Close();
        return c;
    }

    // The period of the request in order (a period from the 10th to the 1st is from the 1st to the
    // 10th), as series; 0 for a bound not given.
    std::pair<double, double> periode(const DemandeReimpute& d)
    {
        double du = SerieDate(d.du), au = SerieDate(d.au);
        // Swaps only when both bounds are given; otherwise the 0 of a missing bound would be taken
        // for the earliest date and the open side would change.
        if (du != 0 && au != 0 && du > au) std::swap(du, au);
        return { du, au };
    }

    // Adds one condition for each bound given, both days included, and none for an open side. The
    // column is passed in because the runs filter on the date of different tables, and the values
    // are written by the same Requete that will open the query.
    void ajoutePeriode(QStringList& c, Requete& r, const QString& champ, const DemandeReimpute& d)
    {
        const auto [du, au] = periode(d);
        if (du != 0) c << champ + QStringLiteral(" >= ") + r.valeur(vb::Variant::date(du));
        if (au != 0) c << champ + QStringLiteral(" <= ") + r.valeur(vb::Variant::date(au));
    }

    // What every accounting run leaves: validated vouchers, vouchers transferred with a legal
    // number, vouchers declared for VAT (an empty declaration is Null or "" alike).
    void ajouteRestrictions(QStringList& c, Requete& r)
    {
        // These conditions name EcrEnt, so the query that takes them must have that table in its
        // FROM clause.
        c << QStringLiteral("EcrEnt.Etat <> %1").arg(entry::EtatValide);
        // Both parts must hold for a voucher to be left out: a transferred voucher whose
        // OrigineIdentDGI is 0 or Null can still be changed. Nz turns Null into a plain value,
        // without which NOT over a Null comparison would drop ordinary vouchers as well.
        c << QStringLiteral("NOT (Nz(EcrEnt.OrigineCreation, '') = ") + r.texte(QStringLiteral("Transfert comptable"))
                + QStringLiteral(" AND Nz(EcrEnt.OrigineIdentDGI, 0) <> 0)");
        c << QStringLiteral("Nz(EcrEnt.DeclarationTVA, '') = ''");
    }

    // Picks the wording for none, one or several; the plural text follows the number directly and
    // brings its own space.
    QString resultat(int n, const QString& aucune, const QString& une, const QString& plusieurs)
    {
        if (n == 0) return aucune;
        if (n == 1) return une;
        return QString::number(n) + plusieurs;
    }

    // The closing of each journal, read once.
    class Clotures
    {
    public:
        bool fermee(const QString& code, const vb::Variant& date)
        {
            // An unknown journal is remembered with 0, the same as one never closed, so its lines
            // are not held back and the table is not asked again.
            if (!m_c.contains(code)) {
                const std::optional<InfoJournal> j = journal(code);
                m_c.insert(code, j ? j->cloture : 0);
            }
            const double c = m_c.value(code);
            // The closing day itself is closed: with a closing at 31/03, a line of 31/03 is
            // skipped and one of 01/04 goes through.
            return c != 0 && SerieDate(date) <= c;
        }

    private:
        QHash<QString, double> m_c;
    };

    // Runs `ecrit` on the voucher reserved for this workstation (the wait window shows while
    // another holds it) inside a workstation-wide transaction of its own, which commits when it
    // answers true. False when the voucher was not reserved or nothing was committed.
    template <typename F>
    bool surPieceReservee(long piece, const QString& reference, const QString& contexte, F ecrit)
    {
        // Taken under the editing option, with the deletion option as the conflicting one, so a
        // voucher being purged elsewhere is not rewritten at the same time.
        if (!company::VerrouEnregistrementAttente(entry::OptionPieceEditee, QString::number(piece),
                QStringLiteral("La pièce n° ") + QString::number(piece) + QStringLiteral(", de référence ") + reference
                    + QStringLiteral(" est indisponible, veuillez la libérer afin que le traitement s'effectue."),
                { QString::number(entry::OptionPieceSupprimee) }))
            return false;
        bool fait = false;
        try {
            company::TransactionPoste transaction;
            // The order matters: `ecrit` runs only in a transaction that has begun, and the commit
            // is tried only when it answers true. An `ecrit` that answers false after writing part
            // of its work therefore leaves it uncommitted.
            fait = transaction.debutee() && ecrit() && transaction.valide();
        } catch (const vb::Erreur&) {
            // The transaction object is already destroyed when the handler runs, so the error is
            // told outside it. The exception stops here, and the caller goes on with its next
            // target.
            core::GereErreur(contexte);
            fait = false;
        }
        // Reached after success, refusal and database error alike, and after the transaction has
        // ended, so the voucher is not handed back while its change is still pending.
        session::LibereOptionContexte(entry::OptionPieceEditee, QString::number(piece));
        return fait;
    }

    // The conditions every accounting run starts with: the wrong code, what it leaves, the period.
    QStringList conditionsComptables(Requete& r, const QString& champ, const DemandeReimpute& d)
    {
        QStringList c;
        // The field name must carry its table, as the conditions end up in a query that may join
        // Ecritures and EcrEnt.
        c << champ + QStringLiteral(" = ") + r.texte(d.errone.trimmed());
        ajouteRestrictions(c, r);
        ajoutePeriode(c, r, QStringLiteral("EcrEnt.[Date]"), d);
        return c;
    }

    // Rounded to two decimals so that the test against 100 is not upset by binary fractions: 33.33
    // + 33.33 + 33.34 counts as exactly 100, while three times 33.33 gives 99.99.
    double totalCle(const QList<session::PosteRepartition>& cle)
    {
        double t = 0;
        for (const session::PosteRepartition& p : cle)
            t += p.pourcent;
        return core::Arrondi(t, 2);
    }

} // namespace

QString FaceReimpute::libelle() const
{
    if (typeOpe == 0) return QStringLiteral("Journal");
    if (typeOpe == 2) return QStringLiteral("Poste");
    return QStringLiteral("Compte");
}

QString FaceReimpute::genre() const
{
    return libelle().toLower();
}

QString FaceReimpute::legende() const
{
    // The distribution run has a title of its own because libelle() gives "Compte" for types 1 and
    // 3 alike.
    if (typeProv != 0 && typeOpe == 3) return QStringLiteral("Réimputations analytiques d'un compte par répartition");
    return QStringLiteral("Réimputations") + (comptable() ? QStringLiteral(" comptables ") : QStringLiteral(" analytiques "))
        + QStringLiteral("d'un ") + libelle();
}

int FaceReimpute::aide() const
{
    if (comptable()) return typeOpe == 0 ? 42 : 41;
    static const int aides[] = { 98, 99, 100, 101 };
    // The type is held between 0 and 3 so that it cannot read outside the table; a type above 3
    // gets the last entry.
    return aides[qBound(0, typeOpe, 3)];
}

QString FaceReimpute::objet() const
{
    if (typeOpe == 0) return QStringLiteral("CLSJOURNAL");
    if (typeOpe == 2) return QStringLiteral("POSTEANA");
    return QStringLiteral("CLSCOMPTE");
}

// Returns the first refusal found, with the number of the field at fault: 3 for the wrong code, 4
// for the right one, 0 for the period. Nothing returned means the request may go on to the
// confirmation. The order is from the simplest test to the period, which relies on the codes being
// known to exist.
std::optional<RefusReimpute> ControleReimputation(
    const FaceReimpute& f, const DemandeReimpute& d, const QList<session::PosteRepartition>& cle)
{
    (void)cle;
    const QString genre = f.genre();
    const QString errone = d.errone.trimmed(), correct = d.correct.trimmed();
    // Looks in the table that matches the type: journals for 0, analytic posts for 2, the chart of
    // accounts for the rest.
    const auto codeExiste = [&](const QString& code) {
        if (f.typeOpe == 0) return existe(QStringLiteral("Journaux"), QStringLiteral("Code"), code);
        if (f.typeOpe == 2) return existe(QStringLiteral("PosteAna"), QStringLiteral("Code"), code);
        return existe(QStringLiteral("PlanCP"), QStringLiteral("Compte"), code);
    };
    if (errone.isEmpty()) return RefusReimpute { QStringLiteral("!#Vous devez renseigner le ") + genre + QStringLiteral(" à réimputer."), 3 };
    if (!codeExiste(errone)) return RefusReimpute { QStringLiteral("!#Le ") + genre + QStringLiteral(" n'existe pas."), 3 };
    // A distribution (type 3) has no replacement code, as the lines stay on their account and only
    // their split changes.
    if (f.typeOpe != 3) {
        if (correct.isEmpty())
            return RefusReimpute { QStringLiteral("!#Vous devez renseigner le ") + genre
                    + QStringLiteral(" à utiliser@pour remplacer le ") + genre + QStringLiteral(" erroné."),
                4 };
        // Compared without regard to case, so "ac" for "AC" is refused as the same code.
        if (correct.compare(errone, Qt::CaseInsensitive) == 0)
            return RefusReimpute { QStringLiteral("!#Vous devez saisir un ") + genre + QStringLiteral(" différent du ") + genre
                    + QStringLiteral(" à réimputer."),
                4 };
        if (!codeExiste(correct)) return RefusReimpute { QStringLiteral("!#Le ") + genre + QStringLiteral(" n'existe pas."), 4 };
    }
    // The analytic runs are not bound by the closings or by the limits of the financial year in
    // this check.
    if (!f.comptable()) return std::nullopt;
    double debut = SerieDate(core::dossier().DateDebutExercices);
    const double fin = SerieDate(core::dossier().DateFinExercices);
    // Only a journal run narrows the period by the closings here, since its two journals are known
    // in advance. For accounts the lines can come from many journals, and ReimputeCompte tests
    // each line instead.
    if (f.typeOpe == 0) {
        for (const auto& [code, champ] : { std::pair { errone, 3 }, std::pair { correct, 4 } }) {
            const std::optional<InfoJournal> j = journal(code);
            // A journal closed up to the end of the financial year leaves no day to work on, so it
            // is refused outright, against the field that named it.
            if (j && j->cloture >= fin)
                return RefusReimpute { QStringLiteral("!#Le journal ") + code
                        + QStringLiteral(" est clôturé. Vous ne pouvez pas modifier ses écritures."),
                    champ };
            // The start moves to the day after the later of the two closings. With a year from
            // 01/01, one journal closed at 31/01 and the other at 31/03, the period may start on
            // 01/04.
            if (j && j->cloture + 1 > debut) debut = j->cloture + 1;
        }
    }
    const auto [du, au] = periode(d);
    // Only the bounds given are tested, each against both limits. With 01/04 to 31/12 allowed, a
    // start at 15/03 is refused, and the message shows the allowed dates.
    if ((du != 0 && du < debut) || (au != 0 && au > fin) || (du != 0 && du > fin) || (au != 0 && au < debut))
        return RefusReimpute { QStringLiteral("!#En fonction des dates de clôture des journaux sélectionnés et de l'exercice en cours,"
                                              "@la période de réimputation ne peut être que du ")
                + format(debut) + QStringLiteral(" au ") + format(fin) + QStringLiteral("."),
            0 };
    return std::nullopt;
}

// Checks a single field as it is entered; an empty text means accepted. An unknown code passes
// here too, and it is ControleReimputation that refuses it.
QString ControleSaisieReimputation(const FaceReimpute& f, int champ, const QString& code)
{
    const QString c = code.trimmed();
    if (c.isEmpty()) return QStringLiteral("!#Vous devez renseigner cette zone.");
    if (f.typeOpe == 0 && f.comptable()) {
        const std::optional<InfoJournal> j = journal(c);
        if (j && j->cloture >= SerieDate(core::dossier().DateFinExercices))
            return QStringLiteral("!#Ce journal est clôturé. Vous ne pouvez pas modifier ses écritures.");
        return {};
    }
    // The account must take analytic entries when it is to receive them, that is the replacement
    // account (field 4) of an analytic run, or the account whose distribution is applied.
    const bool analytiqueDemande = !f.comptable() && ((f.typeOpe == 1 && champ == 4) || f.typeOpe == 3);
    if (!analytiqueDemande) return {};
    const std::optional<InfoCompte> a = compte(c);
    if (!a) return {};
    if (!a->analytique) return kNonAnalytique;
    // A distribution further needs an account of class 6 or 7: 607100 passes, 411000 does not.
    if (f.typeOpe == 3 && a->classe != QLatin1String("6") && a->classe != QLatin1String("7"))
        return QStringLiteral("!#Ce compte n'est pas un compte de charges ou produits.@Aucune écriture analytique n'a pu être "
                              "enregistrée sur celui-ci.");
    return {};
}

bool ConfirmeReimputation(const FaceReimpute& f, const DemandeReimpute& d, const QList<session::PosteRepartition>& cle)
{
    const QString errone = d.errone.trimmed(), correct = d.correct.trimmed();
    const QString& nonAnalytique = kNonAnalytique;
    QString question;
    if (f.typeOpe == 0) {
        // Journals of different types only add a warning sentence to the question; the user may
        // still go on.
        const std::optional<InfoJournal> a = journal(errone), b = journal(correct);
        question = QStringLiteral("?#")
            + (a && b && a->type != b->type ? QStringLiteral("Les journaux ne sont pas du même type.@") : QString())
            + QStringLiteral("Confirmez-vous la procédure de réimputation des écritures du journal ") + errone
            + QStringLiteral(" sur le journal ") + correct + QStringLiteral(" ?");
    } else if (f.typeOpe == 1) {
        const std::optional<InfoCompte> a = compte(errone), b = compte(correct);
        // An account that is unknown or not analytic stops the run before the question, whatever
        // was checked while the fields were being filled in.
        if (!f.comptable() && !(b && b->analytique)) {
            core::MsgBoite(nonAnalytique, kTitre);
            return false;
        }
        // As with journals, a change of class, say from 607100 to 707100, is pointed out but not
        // forbidden.
        question = QStringLiteral("?#")
            + (a && b && a->classe != b->classe ? QStringLiteral("Les comptes ne sont pas du même type comptable.@") : QString())
            + QStringLiteral("Confirmez-vous la procédure de réimputation des écritures du compte ") + errone
            + QStringLiteral(" sur le compte ") + correct + QStringLiteral(" ?");
    } else if (f.typeOpe == 2) {
        question = QStringLiteral("?#Confirmez-vous la procédure de réimputation des écritures analytiques du poste ") + errone
            + QStringLiteral(" sur le poste ") + correct + QStringLiteral(" ?");
    } else {
        const std::optional<InfoCompte> a = compte(errone);
        if (!(a && a->analytique)) {
            core::MsgBoite(nonAnalytique, kTitre);
            return false;
        }
        const double total = totalCle(cle);
        // The two preferences count only together: the option must be "O" and a default post must
        // be named.
        const bool complete = company::GetPref(company::prefs::AnalytiqueCent).trimmed() == QLatin1String("O")
            && !company::GetPref(company::prefs::PosteAnalytiqueDefaut).trimmed().isEmpty();
        // A key that does not total 100 gets through only with those preferences. Without them a
        // key of 80 is refused, and the message shows 80 assigned and 20 left over.
        if (total != 100 && !complete) {
            core::MsgBoite(QStringLiteral("!#") + QStringLiteral("La répartition analytique doit être de 100%")
                    + QStringLiteral("@La répartition du compte ") + errone + QStringLiteral(" est de ")
                    + vb::Format(vb::Variant(total), QStringLiteral("##0.00")) + QStringLiteral(" %") + QStringLiteral("@Les ")
                    + vb::Format(vb::Variant(100 - total), QStringLiteral("##0.00"))
                    + QStringLiteral(" % pourraient être enregistrés dans le poste analytique@'divers' mais celui n'a pas été défini.")
                    + QStringLiteral("@@Veuillez saisir une répartition égale à 100% ou bien,")
                    + QStringLiteral("@définir à l'aide des préférences le code du poste divers."),
                kTitre);
            return false;
        }
        question = QStringLiteral("?#Confirmez-vous la procédure de réimputation@des écritures analytiques sur le compte ") + errone
            + QStringLiteral("@en fonction de sa répartition analytique ? ");
    }
    return core::MsgBoite(question, kTitre, QStringLiteral("&Oui;+-&Non")) == 1;
}

// Rewrites entry lines one by one and returns the number of lines, not vouchers, changed. Two
// lines of one voucher are reserved and committed separately.
int ReimputeCompte(const DemandeReimpute& d)
{
    Requete r;
    QStringList c = conditionsComptables(r, QStringLiteral("Ecritures.Compte"), d);
    // The parentheses keep an OR inside the selection from escaping the other conditions, which
    // are joined by AND.
    if (!d.selection.trimmed().isEmpty()) c << QStringLiteral("(") + d.selection + QStringLiteral(")");
    // Without its option, a line that is lettered, scheduled, analytic or pointed stays out of the
    // list, so the writing below meets such lines only when they were allowed.
    if (!d.lettrees) c << QStringLiteral("Nz(Ecritures.CarLett, '') = ''");
    if (!d.echeancier) c << QStringLiteral("Nz(Ecritures.FlEch, 0) = 0");
    if (!d.analytique) c << QStringLiteral("Nz(Ecritures.FlAna, 0) = 0");
    if (!d.pointees) c << QStringLiteral("Nz(Ecritures.CarRap, '') = ''");
    // Added only when the table exists, since naming a missing table would make the whole query
    // fail. Where it exists, an account listed in it keeps all its lines.
    if (tableExiste(QStringLiteral("TVAEncaissement")))
        c << QStringLiteral("(SELECT Count(*) FROM TVAEncaissement WHERE TVAEncaissement.Compte = Ecritures.Compte) = 0");
    struct Cible
    {
        long numero, piece;
        QString reference, journal;
        vb::Variant date;
    };
    // The targets are copied out and the recordset closed before any writing, because the writing
    // changes the very account the query filters on.
    QList<Cible> cibles;
    dao::Recordset rs = r.ouvre(QStringLiteral("SELECT Ecritures.Numero, Ecritures.Piece, Ecritures.Reference, EcrEnt.Journal, "
                                               "EcrEnt.[Date] FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece "
                                               "WHERE ")
            + c.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY Ecritures.Numero"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        cibles.append(
            { static_cast<long>(vb::CLng(rs(0).Value())), static_cast<long>(vb::CLng(rs(1).Value())),
                TexteRogne(rs(2).Value()), TexteRogne(rs(3).Value()), rs(4).Value() });
        rs.MoveNext();
    }
    rs.Close();
    Clotures clotures;
    int n = 0;
    for (const Cible& x : std::as_const(cibles)) {
        // Tested before the reservation, so a line in a closed period costs no waiting for its
        // voucher.
        if (clotures.fermee(x.journal, x.date)) continue;
        const bool fait = surPieceReservee(x.piece, x.reference, QStringLiteral("Réimputation (RC)"), [&] {
            // The line is read again once its voucher is reserved, because it may have changed
            // since the list was made. One that has disappeared counts as not done.
            dao::Recordset lig = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Ecritures"));
            lig.setIndex(QStringLiteral("Numero"));
            lig.Seek(QStringLiteral("="), static_cast<int>(x.numero));
            if (lig.NoMatch()) {
                lig.Close();
                return false;
            }
            entry::LigneEcriture l;
            entry::LitLigneEcriture(lig, l);
            lig.Close();
            // The line was read whole and only these fields change, so its other values go back as
            // they were.
            l.Compte = d.correct.trimmed();
            // The lettering is dropped in every case, since it matched the line with others of the
            // account it is leaving.
            l.CarLett = QString();
            // Without this option the query has already kept pointed lines out, so there is no
            // bank mark to clear.
            if (d.pointees) {
                l.CarRap = QString();
                l.DateRap = vb::Variant(vb::Null);
                l.TypeRap = QString();
            }
            entry::OptionsLigne o;
            o.sansMessageAnalytique = true;
            o.sansPieceCourante = true;
            return entry::EcritLigneEcriture(l, nullptr, nullptr, o);
        });
        if (fait) {
            ++n;
            entry::PieceCourante(static_cast<int>(x.piece));
        }
    }
    return n;
}

// Moves whole vouchers and returns their number. The lettering option is not consulted, as the
// accounts of the lines do not change.
int ReimputeJournal(const DemandeReimpute& d)
{
    Requete r;
    QStringList c = conditionsComptables(r, QStringLiteral("EcrEnt.Journal"), d);
    // The marks sit on the lines but the voucher moves as one, so each refused kind is tested by
    // counting: a single analytic line among ten keeps the voucher where it is.
    if (!d.analytique)
        c << QStringLiteral("(SELECT Count(*) FROM Ecritures AS E WHERE E.Piece = EcrEnt.Piece AND Nz(E.FlAna, 0) <> 0) = 0");
    if (!d.pointees)
        c << QStringLiteral("(SELECT Count(*) FROM Ecritures AS E1 WHERE E1.Piece = EcrEnt.Piece AND Nz(E1.CarRap, '') <> '') = 0");
    if (!d.echeancier)
        c << QStringLiteral("(SELECT Count(*) FROM Ecritures AS E2 WHERE E2.Piece = EcrEnt.Piece AND Nz(E2.FlEch, 0) <> 0) = 0");
    // The selection is about lines while this query lists vouchers, hence the subquery: one
    // matching line is enough to bring its whole voucher.
    if (!d.selection.trimmed().isEmpty())
        c << QStringLiteral("EcrEnt.Piece IN (SELECT Ecritures.Piece FROM Ecritures WHERE ") + d.selection + QStringLiteral(")");
    QList<std::pair<long, QString>> pieces;
    dao::Recordset rs = r.ouvre(QStringLiteral("SELECT EcrEnt.Piece, EcrEnt.LibPiece FROM EcrEnt WHERE ") + c.join(QStringLiteral(" AND "))
            + QStringLiteral(" ORDER BY EcrEnt.Piece"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        pieces.append({ static_cast<long>(vb::CLng(rs(0).Value())), TexteRogne(rs(1).Value()) });
        rs.MoveNext();
    }
    rs.Close();
    const QString correct = d.correct.trimmed();
    // Read once for all the vouchers, as they share the same target journal.
    const std::optional<InfoJournal> cible = journal(correct);
    int n = 0;
    for (const auto& entree : std::as_const(pieces)) {
        const auto piece = entree.first;
        // Fetched only to name the voucher in the message shown while another workstation holds
        // it.
        const QString reference = TexteRogne(
            core::ValeurRequete(QStringLiteral("SELECT First(Reference) FROM Ecritures WHERE Piece = ")
                + QString::number(piece)));
        const bool fait = surPieceReservee(piece, reference, QStringLiteral("Réimputation (RJ)"), [&] {
            // Read again under the reservation; a voucher deleted since the list was made is
            // passed over and not counted.
            dao::Recordset ent = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrEnt"));
            ent.setIndex(QStringLiteral("Piece"));
            ent.Seek(QStringLiteral("="), static_cast<int>(piece));
            if (ent.NoMatch()) {
                ent.Close();
                return false;
            }
            entry::EntetePiece e;
            entry::LitEntetePiece(ent, e);
            ent.Close();
            e.Journal = correct;
            entry::OptionsEntete o;
            o.sansControle = true;
            o.cumulsJournal = true;
            o.typeJournal = cible ? cible->type : QString();
            // A refused header ends the work before the analytic lines are touched, and nothing is
            // committed.
            if (!entry::EcritEntetePiece(e, nullptr, nullptr, o)) return false;
            // The analytic lines hold their own copy of the journal, so they must follow in the
            // same transaction or they would still show the old one. The number of rows is not
            // tested, as a voucher may well have none.
            Requete u;
            u.execute(QStringLiteral("UPDATE EcrAna SET Journal = ") + u.texte(correct)
                + QStringLiteral(" WHERE NumEcr IN (SELECT Numero FROM Ecritures WHERE Piece = ")
                + u.valeur(vb::Variant(static_cast<int>(piece))) + QStringLiteral(")"));
            return true;
        });
        if (fait) {
            ++n;
            entry::PieceCourante(static_cast<int>(piece));
        }
    }
    return n;
}

// Changes the analytic lines in place, all or none: 0 is returned when the transaction does not
// begin, an error occurs or the commit fails.
int ReimputeAnalytique(const FaceReimpute& f, const DemandeReimpute& d)
{
    const QString champ = f.typeOpe == 0 ? QStringLiteral("Journal") : f.typeOpe == 1 ? QStringLiteral("Compte") : QStringLiteral("Code");
    // A new journal or account no longer agrees with the entry line the analytic line came from,
    // so the link is cut; a new post leaves that link valid.
    const bool delie = f.typeOpe != 2;
    Requete r;
    QStringList c;
    c << QStringLiteral("EcrAna.") + champ + QStringLiteral(" = ") + r.texte(d.errone.trimmed());
    // Provenance "E" limits the run to lines already without an entry line. It has no effect on a
    // change of post.
    if (delie && d.provenance.trimmed().toUpper() == QLatin1String("E")) c << QStringLiteral("EcrAna.NumEcr = 0");
    ajoutePeriode(c, r, QStringLiteral("EcrAna.[Date]"), d);
    if (!d.selection.trimmed().isEmpty()) c << QStringLiteral("(") + d.selection + QStringLiteral(")");
    int n = 0;
    // Begun before the highest rank is read, so that the reading and the numbering belong to the
    // same transaction.
    company::TransactionPoste transaction;
    if (!transaction.debutee()) return 0;
    try {
        // An analytic line cut from its entry line takes the next free rank among the lines
        // without one, so that (NumEcr, Lig) stays unique.
        long rang = vb::CLng(core::SansNull(core::ValeurRequete(QStringLiteral("SELECT Max(Lig) FROM EcrAna WHERE NumEcr = 0"))));
        // No snapshot is asked for here, unlike the other runs, because a DAO snapshot cannot be
        // edited.
        dao::Recordset rs = r.ouvre(QStringLiteral("SELECT * FROM EcrAna WHERE ") + c.join(QStringLiteral(" AND ")));
        while (!rs.Eof()) {
            rs.Edit();
            rs(champ) = vb::Variant(d.correct.trimmed());
            // Lines already at 0 keep their rank. If the highest rank there is 7, the first line
            // cut off gets 8 and the next 9.
            if (delie && vb::CLng(rs(QStringLiteral("NumEcr")).Value()) != 0) {
                rs(QStringLiteral("NumEcr")) = vb::Variant(0);
                rs(QStringLiteral("Lig")) = vb::Variant(static_cast<int>(++rang));
            }
            rs.Update();
            ++n;
            rs.MoveNext();
        }
        rs.Close();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Réimputation (RJ)"));
        // Leaves without committing, so the lines updated before the error are not counted either.
        return 0;
    }
    return transaction.valide() ? n : 0;
}

// Replaces the analytic split of each entry line of the account by one made from the key, and
// returns the number of lines done. The entry line itself only has its analytic flag set.
int ReimputeRepartition(const DemandeReimpute& d, const QList<session::PosteRepartition>& cle)
{
    Requete r;
    QStringList c;
    c << QStringLiteral("Ecritures.Compte = ") + r.texte(d.errone.trimmed());
    ajouteRestrictions(c, r);
    // The period is tested on the date of the line here, not of the voucher header as in the two
    // accounting runs.
    ajoutePeriode(c, r, QStringLiteral("Ecritures.[Date]"), d);
    if (!d.selection.trimmed().isEmpty()) c << QStringLiteral("(") + d.selection + QStringLiteral(")");
    QList<session::LigneEcriture> lignes;
    // Runs parallel to `lignes`: the same index gives a line and its voucher, so both must be
    // appended together.
    QList<long> pieces;
    dao::Recordset rs = r.ouvre(QStringLiteral("SELECT Ecritures.* FROM Ecritures INNER JOIN EcrEnt ON Ecritures.Piece = EcrEnt.Piece WHERE ")
            + c.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY Ecritures.Numero"),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        session::LigneEcriture l;
        l.Numero = vb::CLng(rs(QStringLiteral("Numero")).Value());
        l.Date = rs(QStringLiteral("Date")).Value();
        l.Journal = TexteRogne(rs(QStringLiteral("Journal")).Value());
        l.Reference = TexteRogne(rs(QStringLiteral("Reference")).Value());
        l.Compte = TexteRogne(rs(QStringLiteral("Compte")).Value());
        // The stored sign is folded into the amount, so a line with Signe -1 and Montant 150 is
        // passed on as -150; anything not negative counts as positive. Sens is brought to -1 or 1
        // in the same way.
        const double signe = core::ValNum(rs(QStringLiteral("Signe")).Value()) < 0 ? -1 : 1;
        l.Montant = signe * core::ValNum(rs(QStringLiteral("Montant")).Value());
        l.Sens = core::ValNum(rs(QStringLiteral("Sens")).Value()) < 0 ? -1 : 1;
        l.LibManu = TexteRogne(rs(QStringLiteral("LibManu")).Value());
        lignes.append(l);
        pieces.append(vb::CLng(rs(QStringLiteral("Piece")).Value()));
        rs.MoveNext();
    }
    rs.Close();
    Clotures clotures;
    int n = 0;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        session::LigneEcriture& l = lignes[i];
        if (clotures.fermee(l.Journal, l.Date)) continue;
        const bool fait = surPieceReservee(pieces.at(i), l.Reference, QStringLiteral("Réimputation (RJ)"), [&] {
            Requete u;
            // The old split goes first, otherwise the new one would be added to it and the line
            // would be distributed twice.
            u.execute(QStringLiteral("DELETE FROM EcrAna WHERE NumEcr = ") + u.valeur(vb::Variant(static_cast<int>(l.Numero))));
            session::RepartitionAnalytique(l, cle);
            // When no split was made the answer is false, so the deletion above is not committed
            // and the line is not counted.
            if (!l.Ventilee) return false;
            Requete v;
            // Sets the flag that the purge and the accounting runs read to recognise an analytic
            // line, in the same transaction as the split.
            v.execute(QStringLiteral("UPDATE Ecritures SET FlAna = True WHERE Numero = ")
                + v.valeur(vb::Variant(static_cast<int>(l.Numero))));
            return true;
        });
        if (fait) ++n;
    }
    return n;
}

// Returns -1 when the request is refused or not confirmed, otherwise the number changed, which may
// be 0.
int LanceReimputation(const FaceReimpute& f, const DemandeReimpute& d, const QList<session::PosteRepartition>& cle)
{
    // The check comes before the confirmation, which looks the codes up again and builds its
    // question on the assumption that they were accepted.
    if (const std::optional<RefusReimpute> refus = ControleReimputation(f, d, cle)) {
        core::MsgBoite(refus->message, kTitre);
        return -1;
    }
    if (!ConfirmeReimputation(f, d, cle)) return -1;
    if (!f.comptable()) {
        session::JournalUtilisateur(QStringLiteral("Analytique"), QStringLiteral("Mise à jour par réimputations"));
        // Type 3 goes by the distribution key; the other types replace a code in the analytic
        // lines.
        const int n = f.typeOpe == 3 ? ReimputeRepartition(d, cle) : ReimputeAnalytique(f, d);
        const QString texteResultat = f.typeOpe == 3
            ? resultat(n, kAucuneAna, QStringLiteral("Une répartition analytique a été modifiée."),
                  QStringLiteral(" répartitions analytiques ont été modifiées."))
            : resultat(n, kAucuneAna, QStringLiteral("Une écriture analytique a été modifiée."),
                  QStringLiteral(" écritures analytiques ont été modifiées."));
        core::MsgBoite(QStringLiteral("i#") + texteResultat, QStringLiteral("Résultat de la réimputation analytique"));
        return n;
    }
    // On the accounting side type 0 counts vouchers and the account run below counts lines, hence
    // the different wording of the results.
    if (f.typeOpe == 0) {
        session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Mise à jour des écritures par réimputations des journaux"));
        const int n = ReimputeJournal(d);
        core::MsgBoite(QStringLiteral("i#")
                + resultat(n, kAucune, QStringLiteral("Une pièce a été modifiée."), QStringLiteral(" pièces ont été modifiées.")),
            QStringLiteral("Résultat de la réimputation"));
        return n;
    }
    session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Mise à jour des écritures par réimputations des comptes"));
    const int n = ReimputeCompte(d);
    core::MsgBoite(QStringLiteral("i#")
            + resultat(n, kAucune, QStringLiteral("Une écriture a été modifiée."), QStringLiteral(" écritures ont été modifiées.")),
        QStringLiteral("Résultat de la réimputation"));
    return n;
}

} // namespace deferred
