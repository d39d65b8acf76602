/*
 * Carries the balances of year N into opening vouchers for the next year, as a simulation or as
 * the real closing. ReportAnouveau settles the currency question and the exclusive hold for a real
 * closing, then opens the transaction in which Report::execute works. The sums by account are read
 * first; each account then gives balance lines and, with options, its open entries, packed into
 * vouchers of limited size. A real closing also moves the dates, accounts and journals one year on
 * and empties N, with or without a copy in history. A failure rolls the whole back.
 */
#include "closing/report.h"

#include "closing/requetes.h"
#include "company/conversioneuro.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "company/transaction.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "entry/ecritures.h"
#include "entry/ecrituresmaj.h"
#include "platform/dao/dao.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/exercices.h"
#include "session/schema_session.h"
#include "session/societe.h"

#include <QMap>
#include <QStringList>
#include <array>
#include <cmath>
#include <optional>

namespace closing {

namespace {

    const QString kContexte = QStringLiteral("Reports à nouveau (Traitement)");
    const QString kTitreErreur = QStringLiteral("ERREUR");
    const QString kTitreConversion = QStringLiteral("Conversion Euro");

    // Tests only that a value is there, not that it is a date, so it suits date fields and date
    // results only.
    bool estDate(const vb::Variant& v)
    {
        return !core::EstVide(v);
    }

    // Drops the time of day: serial 45000.75 becomes 45000. An empty value comes back as Null
    // rather than as day zero, which lets estDate recognise it later.
    vb::Variant jourSeul(const vb::Variant& v)
    {
        if (!estDate(v)) return vb::Variant(vb::Null);
        return vb::Variant(vb::DateVB(std::floor(vb::CDate(v).serie)));
    }

    // The sets of entries: lettered (bit 1) and pointed (bit 0).
    enum Ensemble { Aucun = 0, Pointe = 1, Lettre = 2, LettrePointe = 3 };

    struct Sommes
    {
        // Kept apart rather than netted: PlanCP receives the year's gross debit and credit, while
        // an opening line needs only their difference.
        double debit = 0, credit = 0;
    };

    // What an account's entries of N add up to, by set; the result lines (FlReport -1) apart.
    struct SommesCompte
    {
        // Both arrays are indexed by the Ensemble value, so the four enum values must stay 0 to 3.
        std::array<Sommes, 4> ensembles;
        std::array<Sommes, 4> resultat;
    };

    // The balance lines of an account by its options, in their order.
    QList<Ensemble> ensemblesSoldes(bool lettrage, bool pointage)
    {
        // These sets are the exact complement of conditionDetail, so each entry is carried once.
        // With lettering only, sets 3 and 2 (lettered) go as balances while the entries of sets 1
        // and 0 go one by one; with no option, all four sets go as balances. A change here needs
        // the matching change there.
        if (lettrage && pointage) return { LettrePointe };
        if (lettrage) return { LettrePointe, Lettre };
        if (pointage) return { LettrePointe, Pointe };
        return { LettrePointe, Lettre, Pointe, Aucun };
    }

    QString libelleEnsemble(Ensemble e)
    {
        switch (e) {
        case LettrePointe: return LibelleReportLP;
        case Lettre: return LibelleReportL;
        case Pointe: return LibelleReportP;
        case Aucun: break;
        }
        return LibelleReport;
    }

    // The entries an account with options carries one by one: those still open for lettering
    // (pointing), or not both lettered and pointed.
    QString conditionDetail(bool lettrage, bool pointage)
    {
        // Expects at least one option to be set: with neither, the last return would apply the
        // pointing rule. Nz makes a Null code count as empty, since a comparison with Null would
        // otherwise drop the row from the result.
        const QString lettree = QStringLiteral("Nz(Ecritures.CarLett, '') <> ''");
        const QString pointee = QStringLiteral("Nz(Ecritures.CarRap, '') <> ''");
        if (lettrage && pointage) return QStringLiteral(" AND NOT (") + lettree + QStringLiteral(" AND ") + pointee + QStringLiteral(")");
        if (lettrage) return QStringLiteral(" AND NOT (") + lettree + QStringLiteral(")");
        return QStringLiteral(" AND NOT (") + pointee + QStringLiteral(")");
    }

    struct Compte
    {
        QString code;
        bool lettrage = false, pointage = false;
        double txTva = 0;
    };

    // The run: its recordsets, the voucher being written and its totals.
    class Report
    {
    public:
        // The bounds of N are taken from the program's memory here and kept. deplaceExercices
        // changes the company record but not these members, so the queries of the run go on aiming
        // at the year being closed. `p` is held by reference and must outlive the object.
        Report(const ParametresReport& p, SuiviReport& suivi)
            : m_p(p)
            , m_suivi(suivi)
            , m_db(core::base().DbDossier)
            , m_decimales(core::dossier().NbDecimalesDossier)
            , m_debutN(jourSeul(core::dossier().DateDebutN))
            , m_finN(jourSeul(core::dossier().DateFinN))
            , m_date(jourSeul(core::DateSiecle(p.debut)))
        {
        }

        // False when a simulation was stopped or a writer refused (told).
        bool execute();
        ResultatReport resultat;
        // Tells a stop asked by the user from a refused write, since execute returns false for
        // both.
        bool interrompu = false;

    private:
        bool avance(const QString& titre, const QString& texte)
        {
            // A stop counts only in a simulation. In a real closing the answer is ignored and the
            // method returns true, which is why historique can call it without testing the result.
            const bool suite = m_suivi.DoProgress(m_compteur, titre, texte);
            if (!suite && m_p.simulation) interrompu = true;
            return suite || !m_p.simulation;
        }
        void deplaceExercices();
        QMap<QString, SommesCompte> sommes();
        QList<Compte> comptes(const QMap<QString, SommesCompte>& sommes);
        bool ecritLigne(entry::LigneEcriture& l);
        bool ecrit(entry::LigneEcriture& l);
        bool pieceSuivante(const QString& compte, const vb::Variant& txTva);
        entry::LigneEcriture ligneSolde(const QString& compte, double solde, const QString& libelle,
            const vb::Variant& txTva, Ensemble e) const;
        bool ecritSolde(const Compte& c, Ensemble e, const Sommes& s);
        bool ecritDetails(const Compte& c, Sommes& annee);
        bool ecritEntete();
        void historique();
        void renumeroteHistorique();
        QString piecesDeN() const
        {
            // Names pDebutN and pFinN without declaring them, so the text must be embedded in a
            // query built by requeteN.
            return QStringLiteral("SELECT EcrEnt.Piece FROM EcrEnt WHERE EcrEnt.[Date] Between pDebutN And pFinN");
        }
        Requete requeteN(const QString& sql, QList<QPair<QString, QString>> autres = {}) const
        {
            // Prepending in this order declares pDebutN, then pFinN, then the caller's own
            // parameters. Only the two dates get a value here; the caller must still bind the
            // others before running the query.
            autres.prepend({ QStringLiteral("pFinN"), QStringLiteral("DateTime") });
            autres.prepend({ QStringLiteral("pDebutN"), QStringLiteral("DateTime") });
            Requete q(sql, autres);
            q.valeur(QStringLiteral("pDebutN"), m_debutN).valeur(QStringLiteral("pFinN"), m_finN);
            return q;
        }

        const ParametresReport& m_p;
        SuiviReport& m_suivi;
        dao::Database& m_db;
        int m_decimales;
        vb::Variant m_debutN, m_finN, m_date;
        long m_compteur = 0;
        dao::Recordset m_ent, m_lig;
        // Zero while no voucher is open; the first line written gives it its number.
        long m_piece = 0;
        long m_lignesPiece = 0;
        // These restart with each voucher, the next two with each account, so a voucher holding
        // several accounts and an account spread over several vouchers are both added up
        // correctly.
        double m_debit = 0, m_credit = 0; // the voucher's totals
        double m_reportDebit = 0, m_reportCredit = 0; // the current account's carried totals
    };

    // The company record and the fiscal-years table in the new year; the closed year stamped.
    void Report::deplaceExercices()
    {
        // Comes first because the stamp and the new rows below both need the table.
        session::CreeTableExercices();
        // Stamps the row still marked as year N, so it has to run before the new year is recorded
        // further down. The workstation is cut to two characters and the user to eight.
        Requete(QStringLiteral("UPDATE Exercices SET DateCloture = pJour, PostePhysiqCloture = pPoste, "
                               "UtilDroitCloture = pUtil WHERE ExerciceN <> 0"),
            { { QStringLiteral("pJour"), QStringLiteral("DateTime") }, { QStringLiteral("pPoste"), QStringLiteral("Text") },
                { QStringLiteral("pUtil"), QStringLiteral("Text") } })
            .valeur(QStringLiteral("pJour"), vb::Variant(vb::Date()))
            .valeur(QStringLiteral("pPoste"), vb::Variant(core::programme().NumPoste.left(2)))
            .valeur(QStringLiteral("pUtil"), vb::Variant(session::session().UtilisateurCourant.left(8)))
            .execute();
        // p.debut and p.fin bound the new year, not the one being closed, so d.debutN is the first
        // day after the move.
        const DatesExercices d = NouvellesDates(m_p.debut, m_p.fin);
        Requete(QStringLiteral("UPDATE DefSte SET DatDebN = pA, DatFinN = pB, [DatDebN+1] = pC, [DatFinN+1] = pD, "
                               "ExerEnCours = 0"),
            { { QStringLiteral("pA"), QStringLiteral("DateTime") }, { QStringLiteral("pB"), QStringLiteral("DateTime") },
                { QStringLiteral("pC"), QStringLiteral("DateTime") }, { QStringLiteral("pD"), QStringLiteral("DateTime") } })
            .valeur(QStringLiteral("pA"), d.debutN)
            .valeur(QStringLiteral("pB"), d.finN)
            .valeur(QStringLiteral("pC"), estDate(d.debutN1) ? d.debutN1 : vb::Variant(vb::Null))
            .valeur(QStringLiteral("pD"), estDate(d.finN1) ? d.finN1 : vb::Variant(vb::Null))
            .execute();
        // The company record always gets four dates, with Null for a missing N+1, but the years
        // table gets a second row only when N+1 exists.
        session::EnregistreExercice(d.debutN, d.finN, true, false);
        if (estDate(d.debutN1)) session::EnregistreExercice(d.debutN1, d.finN1, false, true);
    }

    QMap<QString, SommesCompte> Report::sommes()
    {
        // The set is computed in the query, 2 for lettered plus 1 for pointed, so an entry with
        // both codes falls in group 3. The expressions are repeated in the GROUP BY because Jet
        // does not accept the column aliases there.
        const QString lettree = QStringLiteral("IIf(Nz(CarLett, '') <> '', 2, 0)");
        const QString pointee = QStringLiteral("IIf(Nz(CarRap, '') <> '', 1, 0)");
        const QString resultat = QStringLiteral("IIf(Nz(FlReport, 0) = -1, 1, 0)");
        Requete q = requeteN(QStringLiteral("SELECT Compte, ") + lettree + QStringLiteral(" + ") + pointee
            + QStringLiteral(" AS Ensemble, ") + resultat + QStringLiteral(" AS Resultat, Sum(")
            + core::SqlDebitSigne() + QStringLiteral(") AS Debit, Sum(") + core::SqlCreditSigne()
            + QStringLiteral(
                ") AS Credit FROM Ecritures WHERE [Date] Between pDebutN And pFinN GROUP BY Compte, ")
            + lettree + QStringLiteral(" + ") + pointee + QStringLiteral(", ") + resultat);
        dao::Recordset rs = q.ouvre();
        QMap<QString, SommesCompte> m;
        while (!rs.Eof()) {
            SommesCompte& s = m[core::TexteOuVide(rs(QStringLiteral("Compte")).Value())];
            // The mask keeps the value within 0 to 3, the bounds of the arrays it indexes.
            const int e = static_cast<int>(vb::CLng(rs(QStringLiteral("Ensemble")).Value())) & 3;
            Sommes& cible = vb::CLng(rs(QStringLiteral("Resultat")).Value()) != 0 ? s.resultat[e] : s.ensembles[e];
            // Adds instead of assigning, so that two groups whose account text comes out the same
            // are both counted.
            cible.debit += core::ValNum(rs(QStringLiteral("Debit")).Value());
            cible.credit += core::ValNum(rs(QStringLiteral("Credit")).Value());
            rs.MoveNext();
        }
        rs.Close();
        return m;
    }

    // The chart in account order, and the accounts that have entries without being in it (their
    // balance is carried all the same).
    QList<Compte> Report::comptes(const QMap<QString, SommesCompte>& sommes)
    {
        // The map gives the account order, as its keys are sorted by code; the query itself asks
        // for none. It also leaves one Compte per code.
        QMap<QString, Compte> m;
        dao::Recordset rs = m_db.OpenRecordset(
            QStringLiteral("SELECT Compte, FlRlet, FlrPoint, TxTVA FROM PlanCP"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            Compte c;
            c.code = core::TexteOuVide(rs(QStringLiteral("Compte")).Value());
            c.lettrage = core::ValNum(rs(QStringLiteral("FlRlet")).Value()) != 0;
            c.pointage = core::ValNum(rs(QStringLiteral("FlrPoint")).Value()) != 0;
            c.txTva = core::ValNum(rs(QStringLiteral("TxTVA")).Value());
            m.insert(c.code, c);
            rs.MoveNext();
        }
        rs.Close();
        // Such an account gets no option and a zero VAT rate, so its whole balance goes by sets
        // and no entry is copied one by one.
        for (auto it = sommes.cbegin(); it != sommes.cend(); ++it)
            if (!m.contains(it.key())) m.insert(it.key(), Compte { it.key(), false, false, 0 });
        return m.values();
    }

    bool Report::ecritLigne(entry::LigneEcriture& l)
    {
        // One line is held back: with a limit of 100, the 99 lines already there leave room only
        // for the one that balances the voucher. The test sits here and not in ecrit, because
        // pieceSuivante writes its own two lines through ecrit and must not be called again by
        // them.
        if (m_lignesPiece >= entry::LignesMaxParPiece - 1
            && !pieceSuivante(core::TexteOuVide(l.Compte), l.TxTVA))
            return false;
        return ecrit(l);
    }

    // The current voucher is full but for one line: that line takes its balance, on the account
    // being carried, and the next voucher opens with the opposite one.
    bool Report::pieceSuivante(const QString& compte, const vb::Variant& txTva)
    {
        // With 500 in debit and 200 in credit the gap is 300: suite(-300) credits 300, the header
        // goes out at 500 on each side, then suite(300) debits 300 as the first line of the next
        // voucher. The two lines cancel out on the account. A gap of zero writes neither.
        const double ecart = core::Arrondi(m_debit - m_credit, m_decimales);
        const auto suite = [&](double solde) {
            entry::LigneEcriture l = ligneSolde(compte, solde, LibelleReportSuite, txTva, LettrePointe);
            return ecrit(l);
        };
        if (ecart != 0 && !suite(-ecart)) return false;
        if (!ecritEntete()) return false;
        // Reset only after ecritEntete, which reads the number and the totals. With zero here the
        // next line opens a new voucher, whose number ecrit picks up.
        m_piece = 0;
        m_debit = m_credit = 0;
        m_lignesPiece = 0;
        return ecart == 0 || suite(ecart);
    }

    bool Report::ecrit(entry::LigneEcriture& l)
    {
        // Sets what all opening lines share, over anything the caller put there: an entry copied
        // from N thus takes the opening date and journal. m_piece is zero for the first line of a
        // voucher, and the number is read back from the line once it is written.
        l.Piece = m_piece;
        l.Date = m_date;
        l.Journal = m_p.journal;
        l.FlReport = vb::Variant(static_cast<short>(2));
        l.devMontant = vb::Variant(vb::Currency());
        entry::OptionsLigne o;
        o.sansControle = true;
        o.sansPieceCourante = true;
        o.sansFinancier = true;
        o.sansMessageAnalytique = true;
        // A real closing sets the accounts' totals of the new year itself, once.
        o.sansCumulCompte = !m_p.simulation;
        if (!entry::EcritLigneEcriture(l, &m_ent, &m_lig, o)) return false;
        m_piece = l.Piece;
        ++m_lignesPiece;
        ++resultat.lignes;
        // A negative Signe reduces its own side instead of moving to the other: 50 in debit with
        // Signe -1 adds -50 to the debit.
        const double montant = core::ValNum(l.Montant) * (core::ValNum(l.Signe) < 0 ? -1 : 1);
        if (vb::CLng(l.Sens) == 1) {
            // Rounded at each addition so that binary remainders do not pile up and make
            // pieceSuivante see a gap in a balanced voucher.
            m_debit = core::Arrondi(m_debit + montant, m_decimales);
            m_reportDebit += montant;
        } else {
            m_credit = core::Arrondi(m_credit + montant, m_decimales);
            m_reportCredit += montant;
        }
        return true;
    }

    // A line carrying a balance (debit less credit) on an account, settled for lettering and
    // pointing as the set asks.
    entry::LigneEcriture Report::ligneSolde(const QString& compte, double solde, const QString& libelle,
        const vb::Variant& txTva, Ensemble e) const
    {
        entry::LigneEcriture l;
        entry::InitLigneEcriture(l);
        l.Compte = compte;
        // The amount is stored without sign and Sens carries the side: -300 gives 300 with Sens
        // -1, a credit. Callers leave out a zero balance, which would otherwise fall on the credit
        // side.
        l.Montant = vb::Variant(vb::Currency::fromDouble(std::abs(solde)));
        l.Sens = vb::Variant(static_cast<short>(solde > 0 ? 1 : -1));
        l.Signe = vb::Variant(static_cast<short>(1));
        l.LibManu = libelle;
        l.Reference = m_p.reference;
        l.TxTVA = txTva;
        // Tested bit by bit, so LettrePointe passes both tests and gets both codes, dated the last
        // day of N. The balance of settled entries thus arrives settled and does not show up as
        // open in the new year.
        if (e & Lettre) {
            l.CarLett = CodeReport;
            l.DateLett = m_finN;
            l.TypeLett = QString();
        }
        if (e & Pointe) {
            l.CarRap = CodeReport;
            l.DateRap = m_finN;
            l.TypeRap = QString();
        }
        return l;
    }

    bool Report::ecritSolde(const Compte& c, Ensemble e, const Sommes& s)
    {
        // 1200 in debit against 900 in credit gives one debit line of 300. Rounding comes before
        // the test, so a remainder such as 0.0000001 counts as zero; a zero balance writes no line
        // and is still a success.
        const double solde = core::Arrondi(s.debit - s.credit, m_decimales);
        if (solde == 0) return true;
        entry::LigneEcriture l = ligneSolde(c.code, solde, libelleEnsemble(e), vb::Variant(core::Arrondi(c.txTva, 4)), e);
        return ecritLigne(l);
    }

    bool Report::ecritDetails(const Compte& c, Sommes& annee)
    {
        // No filter on FlReport: result lines are taken like the others, as they are in the
        // balances of these accounts. The order by date and number is that in which the entries
        // enter the vouchers, where they all take the opening date.
        Requete q = requeteN(QStringLiteral("SELECT * FROM Ecritures WHERE Compte = pCompte AND [Date] Between pDebutN And pFinN")
                + conditionDetail(c.lettrage, c.pointage) + QStringLiteral(" ORDER BY [Date], Numero"),
            { { QStringLiteral("pCompte"), QStringLiteral("Text") } });
        q.valeur(QStringLiteral("pCompte"), c.code);
        dao::Recordset rs = q.ouvre();
        while (!rs.Eof()) {
            entry::LigneEcriture l;
            entry::InitLigneEcriture(l);
            l.Compte = c.code;
            l.Reference = rs(QStringLiteral("Reference")).Value();
            l.Montant = rs(QStringLiteral("Montant")).Value();
            l.Sens = rs(QStringLiteral("Sens")).Value();
            // An empty Signe is written as 1, so that old rows without one count as positive.
            l.Signe = core::EstVide(rs(QStringLiteral("Signe")).Value()) ? vb::Variant(static_cast<short>(1))
                                                                             : rs(QStringLiteral("Signe")).Value();
            l.LibManu = rs(QStringLiteral("LibManu")).Value();
            // The codes are copied as they stand: an account with lettering only keeps the
            // pointing of an entry that is pointed but not yet lettered.
            l.CarRap = rs(QStringLiteral("CarRap")).Value();
            l.DateRap = rs(QStringLiteral("DateRap")).Value();
            l.TypeRap = rs(QStringLiteral("TypeRap")).Value();
            l.CarLett = rs(QStringLiteral("CarLett")).Value();
            l.DateLett = rs(QStringLiteral("DateLett")).Value();
            l.TypeLett = rs(QStringLiteral("TypeLett")).Value();
            l.TxTVA = vb::Variant(core::Arrondi(core::ValNum(rs(QStringLiteral("TxTVA")).Value()), 4));
            l.Qte = rs(QStringLiteral("Qte")).Value();
            l.Unite = rs(QStringLiteral("Unite")).Value();
            l.Commentaire = rs(QStringLiteral("Commentaire")).Value();
            // Completes the year's totals, to which execute has so far added only the sets carried
            // as balances.
            const double montant = core::ValNum(l.Montant) * (core::ValNum(l.Signe) < 0 ? -1 : 1);
            (core::ValNum(l.Sens) > 0 ? annee.debit : annee.credit) += montant;
            if (!ecritLigne(l)) {
                rs.Close();
                return false;
            }
            rs.MoveNext();
        }
        rs.Close();
        return true;
    }

    bool Report::ecritEntete()
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        // Written after the lines because its debit and credit are their totals; its number is the
        // one the first line received.
        e.Piece = m_piece;
        e.Journal = m_p.journal;
        e.Date = m_date;
        e.LibPiece = QStringLiteral("Report à nouveau");
        e.FlReport = vb::Variant(true);
        e.Etat = vb::Variant(static_cast<short>(m_p.simulation ? entry::EtatSimulation : entry::EtatBrouillard));
        e.Debit = vb::Variant(vb::Currency::fromDouble(m_debit));
        e.Credit = vb::Variant(vb::Currency::fromDouble(m_credit));
        entry::OptionsEntete o;
        o.sansControle = true;
        if (!entry::EcritEntetePiece(e, &m_ent, &m_lig, o)) return false;
        // Recorded once the header is accepted, so the list holds only complete vouchers, in the
        // order they were written.
        resultat.pieces << m_piece;
        return true;
    }

    // A number a history voucher (line) can move to: the negated one when free, else the next
    // free one below the smallest of the history.
    long numeroLibre(const QString& table, const QString& champ, long numero, const QString& autreTable = {})
    {
        const auto utilise = [&](const QString& t, long n) {
            return vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM ") + t + QStringLiteral(" WHERE ")
                       + champ + QStringLiteral(" = ") + QString::number(n)))
                != 0;
        };
        // Number 12 moves to -12 when neither table uses it.
        const long negatif = -numero;
        if (!utilise(table, negatif) && (autreTable.isEmpty() || !utilise(autreTable, negatif))) return negatif;
        // Starting from zero, the minimum cannot be positive: if -12 is taken and the smallest
        // number is -40, the result is -41, below both tables.
        long plusPetit = 0;
        for (const QString& t : { table, autreTable }) {
            if (t.isEmpty()) continue;
            const vb::Variant m = core::ValeurRequete(QStringLiteral("SELECT Min(") + champ + QStringLiteral(") FROM ") + t);
            if (!core::EstVide(m)) plusPetit = std::min(plusPetit, static_cast<long>(vb::CLng(m)));
        }
        return plusPetit - 1;
    }

    // The history's older holders of the numbers moving in give them up; their lines and analytic
    // lines follow them.
    void Report::renumeroteHistorique()
    {
        QList<long> pieces;
        {
            // Both history tables are searched, since a number may be held there by lines without
            // a header. The numbers are collected and the recordset closed before the updates
            // begin.
            dao::Recordset rs = requeteN(QStringLiteral("SELECT EcrEnt.Piece FROM EcrEnt WHERE EcrEnt.[Date] Between pDebutN "
                                                        "And pFinN AND (EcrEnt.Piece IN (SELECT Piece FROM HEcrEnt) "
                                                        "OR EcrEnt.Piece IN (SELECT Piece FROM HEcritures)) ORDER BY EcrEnt.Piece"))
                                    .ouvre();
            while (!rs.Eof()) {
                pieces << static_cast<long>(vb::CLng(rs(QStringLiteral("Piece")).Value()));
                rs.MoveNext();
            }
            rs.Close();
        }
        for (long p : pieces) {
            // The new number has to be free in both tables, because the header and its lines
            // receive the same one and a number used in either would mix two vouchers.
            const long q = numeroLibre(QStringLiteral("HEcrEnt"), QStringLiteral("Piece"), p, QStringLiteral("HEcritures"));
            for (const QString& t : { QStringLiteral("HEcrEnt"), QStringLiteral("HEcritures") })
                Requete(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET Piece = pNouveau WHERE Piece = pAncien"),
                    { { QStringLiteral("pNouveau"), QStringLiteral("Long") }, { QStringLiteral("pAncien"), QStringLiteral("Long") } })
                    .valeur(QStringLiteral("pNouveau"), vb::Variant(static_cast<int>(q)))
                    .valeur(QStringLiteral("pAncien"), vb::Variant(static_cast<int>(p)))
                    .execute();
        }
        QList<long> numeros;
        {
            // Line numbers are handled apart from voucher numbers: a line can clash in HEcritures
            // even when its voucher does not.
            dao::Recordset rs = requeteN(QStringLiteral("SELECT Numero FROM Ecritures WHERE Piece IN (") + piecesDeN()
                + QStringLiteral(") AND Numero IN (SELECT Numero FROM HEcritures) ORDER BY Numero"))
                                    .ouvre();
            while (!rs.Eof()) {
                numeros << static_cast<long>(vb::CLng(rs(QStringLiteral("Numero")).Value()));
                rs.MoveNext();
            }
            rs.Close();
        }
        for (long n : numeros) {
            // The analytic lines of history carry the negated line number, hence -n and -q in the
            // second update. Its date condition matters: execute may already have turned those of
            // N to the same negative numbers, and they must stay tied to the lines about to come
            // in.
            const long q = numeroLibre(QStringLiteral("HEcritures"), QStringLiteral("Numero"), n);
            Requete(QStringLiteral("UPDATE HEcritures SET Numero = pNouveau WHERE Numero = pAncien"),
                { { QStringLiteral("pNouveau"), QStringLiteral("Long") }, { QStringLiteral("pAncien"), QStringLiteral("Long") } })
                .valeur(QStringLiteral("pNouveau"), vb::Variant(static_cast<int>(q)))
                .valeur(QStringLiteral("pAncien"), vb::Variant(static_cast<int>(n)))
                .execute();
            // Its analytic lines are those of the earlier years linked to it.
            Requete(QStringLiteral("UPDATE EcrAna SET NumEcr = pNouveau WHERE NumEcr = pAncien AND [Date] < pDebutN"),
                { { QStringLiteral("pNouveau"), QStringLiteral("Long") }, { QStringLiteral("pAncien"), QStringLiteral("Long") },
                    { QStringLiteral("pDebutN"), QStringLiteral("DateTime") } })
                .valeur(QStringLiteral("pNouveau"), vb::Variant(static_cast<int>(-q)))
                .valeur(QStringLiteral("pAncien"), vb::Variant(static_cast<int>(-n)))
                .valeur(QStringLiteral("pDebutN"), m_debutN)
                .execute();
        }
    }

    // Brackets allow reserved words such as Date as column names. The same list serves both sides
    // of the INSERT, which keeps source and target columns aligned whatever their order in the
    // tables.
    QString listeChamps(const QList<core::schema::Champ>& champs)
    {
        QStringList noms;
        for (const core::schema::Champ& c : champs)
            noms << QLatin1Char('[') + c.nom + QLatin1Char(']');
        return noms.join(QStringLiteral(", "));
    }

    // The vouchers of N and their lines into history (HECR "O"), or deleted.
    void Report::historique()
    {
        // Only "O", in either case and with spaces ignored, keeps the vouchers; another value or
        // an empty one goes straight to the deletion.
        const bool garde = company::GetPref(QStringLiteral("HECR")).trimmed().compare(QStringLiteral("O"), Qt::CaseInsensitive) == 0;
        if (garde) {
            // Must precede the two inserts, which would otherwise bring in numbers the history
            // already holds.
            renumeroteHistorique();
            const QString entetes = listeChamps(session::champsEntetePiece());
            const QString lignes = listeChamps(session::champsLigneEcriture());
            requeteN(QStringLiteral("INSERT INTO HEcrEnt (") + entetes + QStringLiteral(") SELECT ") + entetes
                + QStringLiteral(" FROM EcrEnt WHERE EcrEnt.[Date] Between pDebutN And pFinN"))
                .execute();
            requeteN(QStringLiteral("INSERT INTO HEcritures (") + lignes + QStringLiteral(") SELECT ") + lignes
                + QStringLiteral(" FROM Ecritures WHERE Ecritures.Piece IN (") + piecesDeN() + QStringLiteral(")"))
                .execute();
        }
        // The lines go before the headers: they are found through the vouchers of N in EcrEnt, and
        // once those were deleted the subquery would return nothing and leave the lines behind.
        requeteN(QStringLiteral("DELETE * FROM Ecritures WHERE Ecritures.Piece IN (") + piecesDeN() + QStringLiteral(")"))
            .execute();
        // Moves the counter on by the number of vouchers deleted, the share of the total that
        // execute set aside for them.
        m_compteur += requeteN(QStringLiteral("DELETE * FROM EcrEnt WHERE EcrEnt.[Date] Between pDebutN And pFinN")).execute();
        avance(QStringLiteral("Purge écritures"), QStringLiteral("Mise à jour historique"));
    }

    bool Report::execute()
    {
        const bool reel = !m_p.simulation;
        // Runs ahead of the account work but inside the caller's transaction, so a later failure
        // also restores the dates.
        if (reel) deplaceExercices();

        const long pieces = vb::CLng(requeteN(QStringLiteral("SELECT Count(*) AS N FROM EcrEnt WHERE [Date] Between pDebutN And pFinN"))
                                         .ouvre()(QStringLiteral("N"))
                                         .Value());
        const QMap<QString, SommesCompte> s = sommes();
        const QList<Compte> liste = comptes(s);
        // The total is one step per voucher of N plus one per account: 1500 vouchers and 200
        // accounts make 1700. The accounts use their steps in the loop, the vouchers theirs in
        // historique, which a simulation does not reach.
        m_suivi.SetProgress(QStringLiteral("Report à nouveau"), pieces + liste.size(), 0, QString(), QString());

        m_ent = core::OuvreRecordsetTable(m_db, QStringLiteral("EcrEnt"), dao::dbOpenTable);
        m_lig = core::OuvreRecordsetTable(m_db, QStringLiteral("Ecritures"), dao::dbOpenTable);
        std::optional<Requete> totaux;
        if (reel) {
            // Every account moves one year on; those with entries in N get theirs below.
            m_db.Execute(QStringLiteral("UPDATE PlanCP SET DebitP2 = DebitP1, CreditP2 = CreditP1, DebitP1 = 0, CreditP1 = 0, "
                                        "DebitN = Nz(Debitn1, 0), CreditN = Nz(Creditn1, 0), Debitn1 = 0, Creditn1 = 0"),
                dao::dbFailOnError);
            // Take an account without options, all its entries in one set, with 1200 in debit and
            // 900 in credit for N and 50 in debit already entered in the next year. The shift
            // above leaves DebitN at 50; this query sets DebitP1 to 1200 and CreditP1 to 900, then
            // adds the 300 carried, so DebitN is 350. Run before the shift, it would have its
            // figures moved on a year.
            totaux.emplace(QStringLiteral("UPDATE PlanCP SET DebitP1 = pYD, CreditP1 = pYC, DebitN = Nz(DebitN, 0) + pCD, "
                                          "CreditN = Nz(CreditN, 0) + pCC WHERE Compte = pCompte"),
                QList<QPair<QString, QString>> { { QStringLiteral("pYD"), QStringLiteral("Currency") },
                    { QStringLiteral("pYC"), QStringLiteral("Currency") }, { QStringLiteral("pCD"), QStringLiteral("Currency") },
                    { QStringLiteral("pCC"), QStringLiteral("Currency") }, { QStringLiteral("pCompte"), QStringLiteral("Text") } });
        }
        QString dernier;
        for (const Compte& c : liste) {
            ++m_compteur;
            dernier = c.code;
            const QString titre = QStringLiteral("Compte ") + c.code;
            if (!avance(titre, QStringLiteral("Calcul des soldes et reports"))) return false;
            const auto it = s.constFind(c.code);
            // Without entries in N there is nothing to carry, and the shift has already left the
            // right totals.
            if (it == s.cend()) continue;
            Sommes annee;
            m_reportDebit = m_reportCredit = 0;
            // Expense and income accounts start the new year at zero, so no line is written and
            // only the year's totals are kept. The result lines are left out of them, so that the
            // totals show the year's activity.
            if (CompteDeGestion(c.code)) {
                for (const Sommes& e : it->ensembles) {
                    annee.debit += e.debit;
                    annee.credit += e.credit;
                }
            } else {
                for (Ensemble e : ensemblesSoldes(c.lettrage, c.pointage)) {
                    // A copy, so the sums read at the start stay untouched. Here the result lines
                    // do count, unlike for expenses and income, because they are part of the
                    // balance to carry.
                    Sommes t = it->ensembles[e];
                    t.debit += it->resultat[e].debit;
                    t.credit += it->resultat[e].credit;
                    annee.debit += t.debit;
                    annee.credit += t.credit;
                    if (!ecritSolde(c, e, t)) return false;
                }
                // `annee` already holds the sets carried as balances; the entries copied here add
                // the rest, so with both parts it covers the whole year.
                if ((c.lettrage || c.pointage) && !ecritDetails(c, annee)) return false;
            }
            if (!avance(titre, QStringLiteral("Mise à jour des soldes"))) return false;
            if (totaux) {
                totaux->valeur(QStringLiteral("pYD"), vb::Variant(vb::Currency::fromDouble(annee.debit)))
                    .valeur(QStringLiteral("pYC"), vb::Variant(vb::Currency::fromDouble(annee.credit)))
                    .valeur(QStringLiteral("pCD"), vb::Variant(vb::Currency::fromDouble(m_reportDebit)))
                    .valeur(QStringLiteral("pCC"), vb::Variant(vb::Currency::fromDouble(m_reportCredit)))
                    .valeur(QStringLiteral("pCompte"), c.code)
                    .execute();
            }
        }
        if (reel) {
            // The analytic lines of the expenses and income of N follow their lines into history,
            // or go.
            const bool garde = company::GetPref(QStringLiteral("HANA")).trimmed().compare(QStringLiteral("O"), Qt::CaseInsensitive) == 0;
            // The bounds compare text, so '6' up to but not including '8' takes the codes that
            // CompteDeGestion accepts. NumEcr > 0 leaves out lines already negated, which a second
            // change of sign would tie to a current entry again.
            const QString gestion = QStringLiteral(" WHERE [Date] Between pDebutN And pFinN AND ((Compte >= '6' AND Compte < '8')) AND NumEcr > 0");
            requeteN(garde ? QStringLiteral("UPDATE EcrAna SET NumEcr = -NumEcr") + gestion : QStringLiteral("DELETE * FROM EcrAna") + gestion)
                .execute();
        }
        if (!avance(QStringLiteral("Compte ") + dernier, QStringLiteral("Mise à jour Report"))) return false;
        // The last voucher is still without its header, as pieceSuivante writes one only when a
        // voucher is full. A zero number means that no line was written, and then no header is
        // due.
        if (m_piece != 0 && !ecritEntete()) return false;
        // Gives 0 when no voucher was written, where first() on an empty list would be invalid.
        resultat.piece = resultat.pieces.value(0);
        // Both tables are closed before historique deletes from them in bulk.
        core::FermeRecordset(m_ent);
        core::FermeRecordset(m_lig);
        if (!reel) return true;

        // The journals' N totals: their old N+1 totals, which the opening voucher went into.
        m_db.Execute(QStringLiteral("UPDATE Journaux SET [TotDebN] = [TotDebN1], [TotCredN] = [TotCredN1], [TotDebN1] = 0, "
                                    "[TotCredN1] = 0"),
            dao::dbFailOnError);
        historique();
        // Not every company file has this table, and a DELETE on a missing one would fail and take
        // the whole closing with it.
        if (m_db.tableDefs().contains(QStringLiteral("BudgLig")))
            requeteN(QStringLiteral("DELETE * FROM BudgLig WHERE BudgLig.Mois >= pDebutN And BudgLig.Mois <= pFinN")).execute();
        return true;
    }

    // Gives the exclusive hold back on every way out of ReportAnouveau. It is declared outside the
    // block of the transaction, so the hold ends after the commit or rollback. `prise` stays false
    // in a simulation or when the hold was refused, and then nothing is released.
    struct Exclusivite
    {
        bool prise = false;
        ~Exclusivite()
        {
            if (prise) company::LibereOptionExclusive(OptionClotureExercice);
        }
    };

} // namespace

DatesExercices NouvellesDates(const vb::Variant& debut, const vb::Variant& fin)
{
    DatesExercices d;
    d.debutN = jourSeul(core::DateSiecle(debut));
    d.finN = jourSeul(core::FinDeMois(core::DateSiecle(fin)));
    d.debutN1 = vb::Variant(vb::Null);
    d.finN1 = vb::Variant(vb::Null);
    if (!estDate(d.debutN) || !estDate(d.finN)) return d;
    // The two years together span 24 months. A year from 1 January to 31 December counts 12, so
    // N+1 starts the next day and ends 23 - 12 = 11 months later, at the end of December. An
    // 18-month year leaves 5, hence an N+1 of six months. At 24 months or more no N+1 is given and
    // its dates stay Null.
    const long long mois = 1 + vb::DateDiff(QStringLiteral("m"), d.debutN, d.finN);
    if (mois >= 1 && mois <= 23) {
        const vb::DateVB debutN1(vb::CDate(d.finN).serie + 1);
        d.debutN1 = vb::Variant(debutN1);
        d.finN1 = jourSeul(core::FinDeMois(vb::Variant(vb::DateAdd(QStringLiteral("m"), static_cast<double>(23 - mois), vb::Variant(debutN1)))));
    }
    return d;
}

bool CompteDeGestion(const QString& compte)
{
    // Looks at the first character only, so an empty code is not such an account and is carried
    // like a balance account.
    return compte.startsWith(QLatin1Char('6')) || compte.startsWith(QLatin1Char('7'));
}

// Questions and refusals come before the transaction, so those exits leave nothing to undo. Once
// it is open, each path either commits or rolls back, then closes the progress display and the
// hourglass before a final message. With no `suivi`, a plain SuiviReport on the stack stands in,
// so the code below needs no null test.
ResultatReport ReportAnouveau(const ParametresReport& p, SuiviReport* suivi)
{
    SuiviReport sansSuivi;
    SuiviReport& s = suivi ? *suivi : sansSuivi;
    ResultatReport resultat;
    const bool reel = !p.simulation;

    // The currency question belongs to a real closing: a simulation converts nothing.
    int euro = 0;
    if (reel) {
        // An answer already in the parameters avoids the question. 1 abandons the closing, -1
        // converts the company once the carry-forward is done, and other values close without
        // converting.
        euro = p.euro ? *p.euro : company::DemandeConversionEuro(true, p.debut, p.fin);
        if (euro == 1) {
            resultat.issue = IssueReport::Abandon;
            return resultat;
        }
    }
    Exclusivite exclusivite;
    if (reel) {
        if (!company::VerifSocieteLibre(OptionClotureExercice, true)) return resultat;
        // Set only after the check succeeded, so a refusal does not release a hold that belongs to
        // someone else.
        exclusivite.prise = true;
    }

    core::SablierDebut(QStringLiteral("Création des reports en cours..."));
    session::JournalUtilisateur(QStringLiteral("Clôture"), QStringLiteral("Calcul du résultat"));
    core::SablierDebut(QStringLiteral("Clôture de l'exercice"));
    if (reel) s.sansInterruption();

    bool echec = false;
    {
        entry::PassageCloture passage;
        company::TransactionPoste transaction;
        if (!transaction.debutee()) {
            core::SablierFin();
            return resultat;
        }
        try {
            Report r(p, s);
            const bool fait = r.execute();
            // Tested before `fait`, because a stop also makes execute return false and would
            // otherwise be reported as an error.
            if (r.interrompu) {
                transaction.annule();
                s.FinProgress();
                core::SablierFin();
                resultat.issue = IssueReport::Interrompu;
                return resultat;
            }
            if (fait && reel && euro == -1) {
                // Inside the same transaction as the closing, so the two are kept or undone
                // together; the currency code changes only if the conversion reports success.
                resultat.converti = company::ConvertitDossierEuro();
                if (resultat.converti)
                    core::base().DbDossier.Execute(QStringLiteral("UPDATE DefSte SET Monnaie = 'E'"), dao::dbFailOnError);
            }
            // The result is filled in only after the commit is accepted. A refused commit takes
            // the same path as a refused write.
            if (fait && transaction.valide()) {
                resultat.issue = IssueReport::Termine;
                resultat.piece = r.resultat.piece;
                resultat.pieces = r.resultat.pieces;
                resultat.lignes = r.resultat.lignes;
            } else {
                transaction.annule();
                echec = true;
            }
        } catch (const company::ConversionInterrompue&) {
            // Stopped by the user during the conversion: the closing goes with it.
            transaction.annule();
            s.FinProgress();
            core::SablierFin();
            core::MsgBoite(MessageConversionClotureInterrompue, kTitreConversion);
            resultat.issue = IssueReport::Interrompu;
            return resultat;
        } catch (const vb::Erreur& e) {
            transaction.annule();
            // Called after the rollback, so the transaction is not left open while the error is
            // handled.
            core::GereErreur(kContexte, e.numero(), e.description());
            echec = true;
        }
    }
    s.FinProgress();
    core::SablierFin();
    if (echec) {
        // Clears what was noted on the way: `converti` may already be true when the commit is
        // refused, although the conversion was rolled back.
        resultat = {};
        core::MsgBoite(MessageErreurReport, kTitreErreur);
        return resultat;
    }
    // Only now does the program's memory follow the company into the new year.
    if (reel) session::ChargeDatesDossier();
    return resultat;
}

} // namespace closing
