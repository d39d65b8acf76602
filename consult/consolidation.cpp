/*
 * Copies the vouchers or the analytic lines of a period from another company's database into the
 * open one, creating the journals, accounts, currencies and analytic codes they need. Consolide()
 * checks the request, reserves the source company and starts a Run, whose lance() opens the source
 * read-only, compares currencies, then calls ecritures() or analytique() inside one transaction.
 * Two flags steer the loops: m_echec leads to a rollback, m_arret ends the run early and keeps
 * what is written. A later run recognises earlier copies by the origin stored on a voucher, or by
 * the content of an analytic line.
 */
#include "consult/consolidation.h"

#include "company/copiedonnees.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "company/taches.h"
#include "company/transaction.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "entry/ecrituresmaj.h"
#include "lettering/lettrage.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/win/chemins.h"
#include "server/clsana.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "server/objetenregistrement.h"
#include "session/societe.h"

#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

namespace consult {

namespace {

    QString jour(const vb::Variant& d)
    {
        return vb::Format(d, QStringLiteral("dd/mm/yyyy"));
    }

    // A statement with its values as parameters, on either company's database.
    dao::Recordset requete(dao::Database& base, const QString& sql,
        const QList<QPair<QString, vb::Variant>>& valeurs, const QStringList& types)
    {
        // types[i] is the SQL type of valeurs[i], so both lists must be in the same order and
        // types at least as long. With pCode and Text(255) the statement becomes "PARAMETERS pCode
        // Text(255); " followed by sql; without values, sql goes out unchanged.
        QStringList declarations;
        for (int i = 0; i < valeurs.size(); ++i)
            declarations << valeurs[i].first + u' ' + types[i];
        dao::QueryDef q = base.CreateQueryDef(QString(),
            declarations.isEmpty() ? sql
                                   : QStringLiteral("PARAMETERS ") + declarations.join(u", ") + u"; " + sql);
        // Values are bound by name, so a code holding an apostrophe needs no quoting and a date
        // needs no formatting. The name must match the one written in sql.
        for (const auto& [nom, v] : valeurs)
            q.setParameter(nom, v);
        // A snapshot is a fixed, read-only picture of the rows: what the run writes meanwhile does
        // not show up in a loop already under way.
        return q.OpenRecordset(dao::dbOpenSnapshot);
    }

    // The field of the current row, Empty when the table has no such field.
    vb::Variant champ(const dao::Recordset& rs, const QString& nom)
    {
        // A vb::Erreur of whatever cause ends up as Empty here, so a source database lacking a
        // column does not stop the copy. Callers then fall back through EstVide, TexteOuVide or
        // ValNum.
        try {
            return core::ValeurChamp(rs, nom);
        } catch (const vb::Erreur&) {
            return {};
        }
    }

    // 1 stands for the first button of the lists used here, "&Oui" or "&Continuer"; another answer
    // counts as a refusal.
    bool oui(int reponse)
    {
        return reponse == 1;
    }

    // One consolidation, from opening the source to the closing message. The period must arrive
    // converted and in order, as Consolide() prepares it. The flags and the lettering cache are
    // not reset, so an object serves for a single lance(), after which r is read. The suivi
    // pointer may be null and is not owned.
    class Run
    {
    public:
        Run(int genre, const QString& source, const vb::Variant& debut, const vb::Variant& fin,
            SuiviConsolidation* suivi)
            : m_genre(genre)
            , m_source(source)
            , m_debut(debut)
            , m_fin(fin)
            , m_suivi(suivi)
        {
        }
        // The counters rise as records are written and stay provisional until the commit; raz()
        // takes them back after a rollback.
        ResultatConsolidation r;

        // Login and currency are settled before the transaction starts, so a refusal there leaves
        // nothing to undo. The closing message is shown in that case too, and after a rollback,
        // and then reports 0.
        void lance()
        {
            r.lancee = true;
            core::SablierEcran sablier;
            try {
                if (ouvreSource() && testMonnaie()) {
                    company::TransactionPoste transaction;
                    if (transaction.debutee()) {
                        {
                            // An exception leaving a copy loop passes through this guard, which
                            // rolls back and clears the counters before the outer catch shows the
                            // message. The inner braces end the guard's life before the commit,
                            // and dismiss() disarms it once the loop has returned normally.
                            auto abandon = qScopeGuard([&] {
                                transaction.annule();
                                raz();
                            });
                            if (m_genre == ConsoAnalytique)
                                analytique();
                            else
                                ecritures();
                            abandon.dismiss();
                        }
                        // A normal return is not yet a success: a refused write sets m_echec
                        // instead of throwing, and the run is undone here. A stop by the user
                        // leaves m_echec false, so what was written before it goes on to the
                        // commit.
                        if (m_echec) {
                            transaction.annule();
                            raz();
                        } else if (!transaction.valide()) {
                            raz();
                        }
                    }
                }
            } catch (const vb::Erreur& e) {
                core::MsgBoite(QStringLiteral("!#") + e.description(), LegendeConsolidation(m_genre));
            }
            // Reached after success, refusal and vb::Erreur alike, which is why fermeSource() has
            // to cope with a source that was not opened.
            fermeSource();
            core::AfficheStatut(QString());
            core::MsgBoite(
                MessageFinConsolidation(m_genre, m_genre == ConsoAnalytique ? r.lignesAna : r.pieces));
        }

    private:
        int m_genre;
        QString m_source;
        vb::Variant m_debut, m_fin;
        SuiviConsolidation* m_suivi;
        dao::Database m_base;
        bool m_echec = false; // a write failed: everything is rolled back
        bool m_arret = false; // the user stopped: what is whole is kept
        QHash<QString, QString> m_lettres; // "account\tsource code" -> code here ("" unlettered)

        // Clears the counts of created records, since the rollback has removed those records. The
        // two "already copied" counts survive because they describe rows that were here before the
        // run, and lancee stays true because the run did take place.
        void raz()
        {
            const int deja = r.dejaCopiees, dejaAna = r.lignesAnaDejaCopiees;
            r = ResultatConsolidation {};
            r.lancee = true;
            r.dejaCopiees = deja;
            r.lignesAnaDejaCopiees = dejaAna;
        }

        bool ouvreSource()
        {
            const QString chemin
                = win::cheminLinux(core::programme().RepDonnees + m_source + QStringLiteral("\\Vurezo.mdb"));
            // The last two arguments ask for a shared, read-only opening: the source company's
            // data is read and not changed by the run.
            m_base = dao::DBEngine().Workspaces(0).OpenDatabase(chemin, false, true);
            // The other company's login: no table of it is read without.
            company::DemandeConnexionSource connexion;
            connexion.base = m_base;
            core::ecran().OuvreFenetre(connexion, core::OuvertureModale);
            return connexion.accepte;
        }

        void fermeSource()
        {
            if (m_base.isNothing()) return;
            try {
                // An error on closing is dropped: the copy is already committed or rolled back by
                // now, and the closing message must still appear.
                m_base.Close();
            } catch (const vb::Erreur&) {
            }
            m_base = dao::Database();
        }

        // Different currencies end the run, as amounts are copied without conversion. A different
        // number of decimals, say 2 here and 3 there, leaves the choice to the user. A source
        // without a DefSte row, or with an empty NbreDec, passes without a question.
        bool testMonnaie()
        {
            dao::Recordset ste = requete(m_base, QStringLiteral("SELECT * FROM DefSte"), {}, {});
            bool ok = true;
            if (!ste.Eof()) {
                // Both codes are trimmed and put in upper case, so "eur " and "EUR" count as the
                // same currency.
                if (core::TexteOuVide(champ(ste, QStringLiteral("Monnaie"))).trimmed().toUpper()
                    != core::dossier().MonnaieDossier.trimmed().toUpper()) {
                    core::MsgBoite(
                        QStringLiteral("!#La monnaie courante n'est pas la même@dans les deux sociétés. Nous "
                                       "ne pouvons pas@les consolider actuellement.@"),
                        QStringLiteral("Consolidation."));
                    ok = false;
                } else {
                    const vb::Variant dec = champ(ste, QStringLiteral("NbreDec"));
                    if (!core::EstVide(dec) && vb::CLng(dec) != core::dossier().NbDecimalesDossier)
                        ok = oui(core::MsgBoite(
                            QStringLiteral(
                                "!#Attention, le nombre de décimale choisi dans@les renseignements généraux, "
                                "est différent dans@les deux sociétés. Si vous désirez effectuer la@"
                                "consolidation, certains arrondis entraîneront@des écarts pendant le "
                                "traitement.@"),
                            QStringLiteral("Consolidation."), QStringLiteral("&Continuer;&Arrêter")));
                }
            }
            ste.Close();
            return ok;
        }

        // After each voucher or line: the user's stop, asked.
        bool arrete(int pourcent)
        {
            // Without a progress window there is neither display nor a way to ask for a stop, and
            // the result is just the flag's current value. The question comes between two records,
            // so a stop does not cut a voucher in half.
            if (m_suivi) {
                m_suivi->avance(std::min(100, pourcent));
                m_suivi->compteurs(r.journaux, r.comptes, r.postes);
                if (m_suivi->arretDemande()
                    && core::MsgBoite(QStringLiteral("!#Voulez-vous vraiment stopper la consolidation ?"),
                           QStringLiteral("Arrêt procédure"), QStringLiteral("&Continuer;&Arrêter"))
                        != 1)
                    m_arret = true;
            }
            return m_arret;
        }

        // Looks in the open company's database. The table and field names are joined into the SQL
        // text and so must be constants of this code; the code sought travels as a parameter.
        bool existe(const QString& table, const QString& champCle, const QString& code)
        {
            dao::Recordset rs = requete(core::base().DbDossier,
                QStringLiteral("SELECT Count(*) FROM ") + table + QStringLiteral(" WHERE ") + champCle
                    + QStringLiteral(" = pCode"),
                { { QStringLiteral("pCode"), code } }, { QStringLiteral("Text(255)") });
            const bool oui = !rs.Eof() && vb::CLng(rs(0).Value()) > 0;
            rs.Close();
            return oui;
        }

        // Counterpart of existe() on the source side: returns the row itself, or a recordset at
        // Eof when the source has none. The caller closes it.
        dao::Recordset ligneSource(const QString& table, const QString& champCle, const QString& code)
        {
            return requete(m_base,
                QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + champCle
                    + QStringLiteral(" = pCode"),
                { { QStringLiteral("pCode"), code } }, { QStringLiteral("Text(255)") });
        }

        // Setting m_echec is what makes lance() roll back; the message alone would let the copy be
        // committed. Callers return or break right after it.
        void refus(const server::ObjetEnregistrement& o, const QString& quoi)
        {
            m_echec = true;
            core::MsgBoite(QStringLiteral("!#") + quoi + QStringLiteral(" n'a pu être créé.@") + o.VErreur(),
                LegendeConsolidation(m_genre));
        }

        // Creates the journal here from the source's row; the caller has already checked that it
        // is missing. False means refus() has been called, so the run is lost. The count goes up
        // after Maj() has accepted the record.
        bool creeJournal(const QString& code)
        {
            server::ClsJournal j;
            // The object's own messages are turned off because refus() shows the error text, and
            // one refusal should not open two boxes.
            j.SetMessage(false);
            j.Init(code, server::ModeCreation);
            j.setCode(code);
            dao::Recordset s = ligneSource(QStringLiteral("Journaux"), QStringLiteral("Code"), code);
            if (!s.Eof()) {
                j.setNom(core::TexteOuVide(champ(s, QStringLiteral("Nom"))));
                QString type = core::TexteOuVide(champ(s, QStringLiteral("Type")));
                j.setType(type);
                j.setFlCaisse(core::ValNum(champ(s, QStringLiteral("FlCaisse"))) != 0);
                j.setCmptAtt(core::TexteOuVide(champ(s, QStringLiteral("CmptAtt"))));
                j.setCmpts(core::TexteOuVide(champ(s, QStringLiteral("CmptSold"))));
                j.setNumauto(core::TexteOuVide(champ(s, QStringLiteral("NumAuto"))));
                j.setNumPiece(core::TexteOuVide(champ(s, QStringLiteral("NumPiece"))));
                QString racines = core::TexteOuVide(champ(s, QStringLiteral("Racines")));
                j.setRacines(racines);
                j.setDomi(core::TexteOuVide(champ(s, QStringLiteral("Domi"))));
                // The bank details are numbered from 1 in this order: Banque is 1, Guichet 2,
                // CompteBqe 3 and Rib 4. Reordering the list would put the values in the wrong
                // slots.
                int i = 1;
                for (const char* f : { "Banque", "Guichet", "CompteBqe", "Rib" })
                    j.setRib(i++, core::TexteOuVide(champ(s, QString::fromLatin1(f))));
                j.setEmet(core::TexteOuVide(champ(s, QStringLiteral("Emet"))));
                j.setTranspac(core::TexteOuVide(champ(s, QStringLiteral("Transpac"))));
                j.setCheque(core::TexteOuVide(champ(s, QStringLiteral("Cheque"))));
                j.setNote(core::TexteOuVide(champ(s, QStringLiteral("Note"))));
            } else {
                // Reached when an analytic line names a journal that the source's own table lacks:
                // the journal is created under a placeholder name so that the line can still be
                // copied.
                j.setNom(QStringLiteral("Nom à définir"));
            }
            s.Close();
            if (j.Maj() == server::MajRefusee) {
                refus(j, QStringLiteral("Le journal ") + code);
                return false;
            }
            ++r.journaux;
            return true;
        }

        // Makes sure the account exists here before a line refers to it. An empty number needs no
        // account and returns true, as does an account already present, whose settings are left as
        // they are. False means the creation was refused and m_echec is set.
        bool assureCompte(const QString& numero)
        {
            if (numero.trimmed().isEmpty()
                || existe(QStringLiteral("PlanCP"), QStringLiteral("Compte"), numero))
                return true;
            server::ClsCompte c;
            c.SetMessage(false);
            c.Init(numero, server::ModeCreation);
            c.setCompte(numero);
            dao::Recordset s = ligneSource(QStringLiteral("PlanCP"), QStringLiteral("Compte"), numero);
            if (!s.Eof()) {
                c.setNom(core::TexteOuVide(champ(s, QStringLiteral("Nom"))));
                c.setNomc(core::TexteOuVide(champ(s, QStringLiteral("NomC"))));
                c.setTva(core::Arrondi(core::ValNum(champ(s, QStringLiteral("TxTva"))), 4));
                using C = server::ClsCompte;
                const QList<QPair<const char*, C::Option>> options { { "FlcEnc", C::CEnc },
                    { "FlcEch", C::CEch }, { "FlcLet", C::CLet }, { "FlcAna", C::CAna },
                    { "FlcCum", C::CCum }, { "FlRLet", C::RLet }, { "FlRPoint", C::RPoint },
                    { "FlSLet", C::SLet }, { "FlSech", C::SEch }, { "FlSAna", C::SAna },
                    { "FlSGelD", C::SGelD }, { "FlSGelC", C::SGelC }, { "FlSQte", C::SQte } };
                // The flags are numeric in the source: a value other than 0 turns the option on,
                // while an empty or missing column leaves it off.
                for (const auto& [f, o] : options)
                    c.setOption(o, core::ValNum(champ(s, QString::fromLatin1(f))) != 0);
                c.setUnit(core::TexteOuVide(champ(s, QStringLiteral("Unite"))));
                // The third-party details sit in a table of their own, keyed by the same account
                // number. An account without a row there is created without them.
                dao::Recordset t = ligneSource(QStringLiteral("PlanTiers"), QStringLiteral("Compte"), numero);
                if (!t.Eof()) {
                    const QList<QPair<const char*, C::Tiers>> tiers { { "Adresse", C::Adresse },
                        { "Suite", C::Suite }, { "CodeP", C::CodeP }, { "Ville", C::Ville },
                        { "Civilite", C::Civilite }, { "Tel", C::Tel }, { "Fax", C::Fax },
                        { "Identifiant", C::Identifiant }, { "Interlocuteur", C::Interlocuteur },
                        { "Pays", C::Pays } };
                    for (const auto& [f, x] : tiers)
                        c.setTiers(x, core::TexteOuVide(champ(t, QString::fromLatin1(f))));
                }
                t.Close();
            } else {
                c.setNom(QStringLiteral("Nom à définir"));
            }
            s.Close();
            if (c.Maj() == server::MajRefusee) {
                refus(c, QStringLiteral("Le compte ") + numero);
                return false;
            }
            ++r.comptes;
            return true;
        }

        // A currency the open company lacks arrives with its rates.
        void assureDevise(const QString& devise)
        {
            // The test looks at DeviseE alone: a currency found there is taken as complete, and
            // its DeviseL rows are neither compared nor refreshed.
            if (devise.trimmed().isEmpty()
                || existe(QStringLiteral("DeviseE"), QStringLiteral("Code"), devise))
                return;
            // DeviseE is filled before DeviseL, both by the currency's code. If the source does
            // not know the currency, both loops run zero times and nothing is added.
            for (const QString& table : { QStringLiteral("DeviseE"), QStringLiteral("DeviseL") }) {
                dao::Recordset s = ligneSource(table, QStringLiteral("Code"), devise);
                dao::Recordset d = core::base().DbDossier.OpenRecordset(table, dao::dbOpenTable);
                while (!s.Eof()) {
                    d.AddNew();
                    for (int i = 0; i < s.fields().Count(); ++i) {
                        // Fields are matched by name and not by position, so the two tables may
                        // differ in column order or in number of columns.
                        const QString nom = s(i).Name();
                        try {
                            d(nom) = s(i).Value();
                        } catch (const vb::Erreur&) {
                            // a field the open company does not have
                        }
                    }
                    d.Update();
                    s.MoveNext();
                }
                d.Close();
                s.Close();
            }
        }

        // The lettering of a source line: kept under a code of this company when its group
        // balances within the period, else dropped with TypeLett "O".
        void lettrage(entry::LigneEcriture& l, const dao::Recordset& s, const QString& compte)
        {
            // A line with no code in the source is simply unlettered: its type is left empty,
            // which sets it apart from the "O" given below to a line that loses its lettering.
            const QString code = core::TexteOuVide(champ(s, QStringLiteral("CarLett"))).trimmed();
            if (code.isEmpty()) {
                l.CarLett = QString();
                l.TypeLett = QString();
                l.DateLett = vb::Variant(vb::Null);
                return;
            }
            // The same code may be used under two accounts, so the account is part of the key. The
            // tab keeps account and code apart, and the decision is taken once per group and
            // reused for its other lines, even in other vouchers.
            const QString cle = compte + u'\t' + code;
            auto it = m_lettres.find(cle);
            if (it == m_lettres.end()) {
                // The sum and the dates cover the group in the source's whole Ecritures table, not
                // just the current voucher. A group running from 15/01 to 10/04 is thus seen to
                // leave a period of 01/01 to 31/03, even while a January line is being copied.
                dao::Recordset g = requete(m_base,
                    QStringLiteral("SELECT Sum(") + core::SqlMontantSigne()
                        + QStringLiteral(") AS Solde, Min([Date]) AS MinDate, "
                                         "Max([Date]) AS MaxDate FROM Ecritures WHERE CarLett = pCode AND "
                                         "Compte = pCompte"),
                    { { QStringLiteral("pCode"), code }, { QStringLiteral("pCompte"), compte } },
                    { QStringLiteral("Text(255)"), QStringLiteral("Text(255)") });
                // raw() is the integer behind the Currency value, so the balance is compared with
                // zero exactly. An empty MinDate is tested before the conversions, as CDate needs
                // a date.
                const bool equilibre = !g.Eof() && vb::CCur(core::ValeurChamp(g, 0)).raw() == 0
                    && !core::EstVide(core::ValeurChamp(g, 1))
                    && vb::CDate(core::ValeurChamp(g, 1)).serie >= vb::CDate(m_debut).serie
                    && vb::CDate(core::ValeurChamp(g, 2)).serie <= vb::CDate(m_fin).serie;
                g.Close();
                // The source's code may already be in use here, so a new one is taken from
                // PrendCode(), once per group. The empty string is cached as well, so a group that
                // fails the test is not queried again.
                it = m_lettres.insert(cle, equilibre ? lettering::PrendCode(compte) : QString());
            }
            if (it->isEmpty()) {
                l.CarLett = QString();
                l.TypeLett = QStringLiteral("O");
                l.DateLett = vb::Variant(vb::Null);
            } else {
                l.CarLett = *it;
                l.TypeLett = champ(s, QStringLiteral("TypeLett"));
                const vb::Variant d = champ(s, QStringLiteral("DateLett"));
                l.DateLett = core::EstVide(d) ? vb::Variant(vb::Null) : d;
            }
        }

        // The pair read here is what copiePiece() stores in the header: the source company's code
        // and the source voucher number as text, such as "125". Changing how one side writes it
        // would make a second run copy the vouchers again.
        bool dejaCopiee(long piece)
        {
            dao::Recordset rs = requete(core::base().DbDossier,
                QStringLiteral(
                    "SELECT Count(*) FROM EcrEnt WHERE OrigineDossier = pSource AND Origineinfo = pPiece"),
                { { QStringLiteral("pSource"), m_source },
                    { QStringLiteral("pPiece"), QString::number(piece) } },
                { QStringLiteral("Text(255)"), QStringLiteral("Text(255)") });
            const bool oui = !rs.Eof() && vb::CLng(rs(0).Value()) > 0;
            rs.Close();
            return oui;
        }

        // Asks whether to go on with the next journals: false to stop the run.
        bool continuer(const QString& texteQuestion)
        {
            if (oui(core::MsgBoite(
                    texteQuestion, QStringLiteral("Arrêt Procédure"), QStringLiteral("&Continuer;&Arrêter"))))
                return true;
            // The stop is not a failure: m_arret alone is set, so the vouchers or lines already
            // copied are kept.
            m_arret = true;
            return false;
        }

        static QString questionType()
        {
            return QStringLiteral(
                "!#Les journaux ont le même code mais pas le même type. @Voulez-vous continuer avec les "
                "journaux suivants, @ou arrêter la procédure ?");
        }

        // Goes through the source's journals in code order, creates the missing ones and settles
        // for the others which part of the period may be copied. Results come back through m_echec
        // and m_arret, since copieJournal() returns nothing; they are tested before the next
        // journal starts.
        void ecritures()
        {
            const bool dateLigne = company::GetPref(QStringLiteral("E35")) == QLatin1String("O");
            QStringList codes;
            {
                // The codes are read in full and the recordset closed first, so none stays open on
                // the list while the journals are copied.
                dao::Recordset j
                    = requete(m_base, QStringLiteral("SELECT Code FROM Journaux ORDER BY Code"), {}, {});
                while (!j.Eof()) {
                    codes << core::TexteOuVide(j(0).Value());
                    j.MoveNext();
                }
                j.Close();
            }
            for (const QString& code : std::as_const(codes)) {
                if (m_arret || m_echec) return;
                // The start is reset from m_debut for each journal because the closing date below
                // may move it, and that date belongs to one journal.
                double debut = vb::CDate(m_debut).serie;
                const double fin = vb::CDate(m_fin).serie;
                if (fin < debut) continue;
                dao::Recordset sj = ligneSource(QStringLiteral("Journaux"), QStringLiteral("Code"), code);
                const QString typeSource = core::TexteOuVide(champ(sj, QStringLiteral("Type")));
                const QString nom = core::TexteOuVide(champ(sj, QStringLiteral("Nom")));
                const QString tresorerie = core::TexteOuVide(champ(sj, QStringLiteral("CmptSold"))).trimmed();
                sj.Close();
                dao::Recordset ici = requete(core::base().DbDossier,
                    QStringLiteral("SELECT Type, DernMoisClot FROM Journaux WHERE Code = pCode"),
                    { { QStringLiteral("pCode"), code } }, { QStringLiteral("Text(255)") });
                const bool present = !ici.Eof();
                const QString typeIci = present ? core::TexteOuVide(core::ValeurChamp(ici, 0)) : QString();
                const vb::Variant clos
                    = present ? core::DateSiecle(core::ValeurChamp(ici, 1)) : vb::Variant();
                ici.Close();
                if (!present) {
                    if (!creeJournal(code)) return;
                } else {
                    // Vouchers are not put into a journal of another type. The user may skip this
                    // journal and go on with the next, or stop the run.
                    if (typeIci.trimmed().toUpper() != typeSource.trimmed().toUpper()) {
                        if (!continuer(questionType())) return;
                        continue;
                    }
                    // Nothing goes into a month this journal has closed.
                    if (!core::EstVide(clos) && vb::CDate(clos).serie >= debut) {
                        // The copy starts on the day after the closing date. With a journal closed
                        // to 31/01/2024 (serial 45322) and a period from 01/01 to 31/03, debut
                        // becomes 45323, that is 01/02. If that falls after the end, the journal
                        // is skipped without a message.
                        debut = std::floor(vb::CDate(clos).serie) + 1;
                        if (debut > fin) continue;
                    }
                    // The types of both companies are equal by this point, so testing the source's
                    // is enough.
                    if (typeSource.trimmed().toUpper() == QLatin1String("T") && tresorerie.isEmpty()) {
                        if (!continuer(QStringLiteral("!#Le journal ") + code
                                + QStringLiteral(
                                    " de type trésorerie, @n'a pas de compte de trésorerie associé. "
                                    "@Voulez-vous "
                                    "continuer avec les journaux suivants, @ou arrêter la procédure ?")))
                            return;
                        continue;
                    }
                }
                copieJournal(code, nom, debut, fin, dateLigne);
            }
        }

        // Copies the journal's vouchers dated within debut and fin, oldest first. A failed voucher
        // sets m_echec and ends the loop; a stop ends it with m_arret set by arrete().
        void copieJournal(const QString& code, const QString& nom, double debut, double fin, bool dateLigne)
        {
            dao::Recordset pieces = requete(m_base,
                QStringLiteral(
                    "SELECT * FROM EcrEnt WHERE Journal = pJournal AND [Date] >= pDebut AND [Date] < pFin "
                    "ORDER BY [Date], Piece"),
                { { QStringLiteral("pJournal"), code },
                    { QStringLiteral("pDebut"), vb::Variant(vb::DateVB(debut)) },
                    { QStringLiteral("pFin"), vb::Variant(vb::DateVB(std::floor(fin) + 1)) } },
                { QStringLiteral("Text(255)"), QStringLiteral("DateTime"), QStringLiteral("DateTime") });
            QList<long> numeros;
            while (!pieces.Eof()) {
                numeros << vb::CLng(pieces(QStringLiteral("Piece")).Value());
                pieces.MoveNext();
            }
            pieces.Close();
            if (numeros.isEmpty()) return;
            core::AfficheStatut(QStringLiteral("Traitement sur le journal ") + code + QStringLiteral("     ")
                + nom + QStringLiteral(" en cours..."));
            int fait = 0;
            for (long numero : std::as_const(numeros)) {
                ++fait;
                // A voucher copied by an earlier run is counted and passed over, which lets a
                // stopped consolidation be started again over the same period. It still counts in
                // the progress: the 3rd of 8 gives 37 %.
                if (dejaCopiee(numero)) {
                    ++r.dejaCopiees;
                } else if (!copiePiece(code, numero, dateLigne)) {
                    m_echec = true;
                    return;
                }
                if (arrete(fait * 100 / numeros.size())) return;
            }
        }

        // Builds a header and its lines in memory and hands them over to EcritPiece() in one go.
        // False makes the caller fail the run. A number no longer found in the source returns true
        // with nothing copied or counted.
        bool copiePiece(const QString& journal, long numero, bool dateLigne)
        {
            dao::Recordset s = requete(m_base, QStringLiteral("SELECT * FROM EcrEnt WHERE Piece = pPiece"),
                { { QStringLiteral("pPiece"), vb::Variant(static_cast<int>(numero)) } },
                { QStringLiteral("Long") });
            if (s.Eof()) return true;
            entry::EntetePiece e;
            entry::InitEntetePiece(e);
            e.Journal = journal;
            e.Date = core::DateSiecle(champ(s, QStringLiteral("Date")));
            e.LibPiece = champ(s, QStringLiteral("LibPiece"));
            const QString devise = core::TexteOuVide(champ(s, QStringLiteral("Devise"))).trimmed();
            // An empty currency leaves the value set by InitEntetePiece(), and assureDevise()
            // below ignores it too.
            if (!devise.isEmpty()) e.Devise = devise;
            e.Note = champ(s, QStringLiteral("Note"));
            // These two fields are the mark that dejaCopiee() searches for; without them the
            // voucher would be copied again by the next run.
            e.OrigineDossier = m_source;
            e.Origineinfo = QString::number(numero);
            s.Close();
            assureDevise(devise);
            const bool deviseDossier
                = devise.isEmpty() || devise.toUpper() == core::dossier().MonnaieDossier.trimmed().toUpper();

            QList<entry::LigneEcriture> lignes;
            dao::Recordset sl = requete(m_base,
                QStringLiteral("SELECT * FROM Ecritures WHERE Piece = pPiece ORDER BY Ligne"),
                { { QStringLiteral("pPiece"), vb::Variant(static_cast<int>(numero)) } },
                { QStringLiteral("Long") });
            while (!sl.Eof()) {
                const QString compte = core::TexteOuVide(champ(sl, QStringLiteral("Compte"))).trimmed();
                // The account must exist before the voucher that uses it is written.
                // assureCompte() has already reported its refusal, so this just closes the
                // recordset and passes the failure up.
                if (!assureCompte(compte)) {
                    sl.Close();
                    return false;
                }
                entry::LigneEcriture l;
                entry::InitLigneEcriture(l);
                l.Journal = journal;
                // With preference E35 set to "O" a line keeps its own date; otherwise it takes the
                // date of the voucher's header.
                l.Date = dateLigne ? core::DateSiecle(champ(sl, QStringLiteral("Date"))) : e.Date;
                l.Compte = compte;
                lettrage(l, sl, compte);
                l.CarRap = champ(sl, QStringLiteral("CarRap"));
                l.TypeRap = champ(sl, QStringLiteral("TypeRap"));
                const vb::Variant dateRap = champ(sl, QStringLiteral("DateRap"));
                if (!core::EstVide(dateRap)) l.DateRap = dateRap;
                const std::pair<const char*, vb::Variant*> copies[] = { { "FlEnc", &l.FlEnc },
                    { "Sens", &l.Sens }, { "Signe", &l.Signe }, { "Reference", &l.Reference },
                    { "LibManu", &l.LibManu }, { "Qte", &l.Qte }, { "Unite", &l.Unite },
                    { "Commentaire", &l.Commentaire }, { "Montant", &l.Montant } };
                for (const auto& [f, cible] : copies) {
                    const vb::Variant v = champ(sl, QString::fromLatin1(f));
                    // An empty or missing source field leaves the default that InitLigneEcriture()
                    // put in the line, instead of overwriting it with Empty.
                    if (!core::EstVide(v)) *cible = v;
                }
                l.TxTVA = core::Arrondi(core::ValNum(champ(sl, QStringLiteral("TxTva"))), 4);
                // A voucher in the company's own currency, or without one, gets a zero foreign
                // amount whatever the source holds; otherwise the source's DevMontant is taken
                // over.
                l.devMontant
                    = deviseDossier ? vb::Variant(vb::Currency()) : champ(sl, QStringLiteral("DevMontant"));
                lignes << l;
                sl.MoveNext();
            }
            sl.Close();
            if (!entry::EcritPiece(e, lignes)) return false;
            ++r.pieces;
            return true;
        }

        // What an analytic line copies: two lines alike are the same copy.
        static QString cleAna(const dao::Recordset& rs)
        {
            // The key holds the same nine fields that analytique() copies. A field added to one
            // list must be added to the other, or lines already copied would no longer be
            // recognised, or different lines would pass for the same.
            QStringList k;
            const vb::Variant date = champ(rs, QStringLiteral("Date"));
            // Date and amount are reduced to a fixed text form: the serial with six decimals, and
            // the integer behind the Currency value. Equal values then give equal keys however the
            // two databases store them.
            k << (core::EstVide(date) ? QString() : QString::number(vb::CDate(date).serie, 'f', 6));
            for (const char* f : { "Sens", "Signe" }) {
                const vb::Variant v = champ(rs, QString::fromLatin1(f));
                k << (core::EstVide(v) ? QString() : QString::number(vb::CLng(v)));
            }
            k << QString::number(
                vb::CCur(vb::Variant(core::ValNum(champ(rs, QStringLiteral("Montant"))))).raw());
            for (const char* f : { "Code", "Journal", "Compte", "LibManu", "Reference" })
                k << core::TexteOuVide(champ(rs, QString::fromLatin1(f))).trimmed();
            // The separator is a control character not expected in the text fields, so "AB" then
            // "C" and "A" then "BC" give different keys.
            return k.join(QChar(0x1f));
        }

        // The analytic lines of the period in `base`, those that `condition` keeps, in date order.
        dao::Recordset lignesAnaPeriode(dao::Database& base, const QString& condition)
        {
            // condition is empty or must end with " AND ", as it is placed directly before the
            // date test. Both bounds are whole days and the upper one is excluded: a period ending
            // 31/03 keeps lines dated before 01/04, whatever their time.
            return requete(base,
                QStringLiteral("SELECT * FROM EcrAna WHERE ") + condition
                    + QStringLiteral("[Date] >= pDebut AND [Date] < pFin ORDER BY [Date], Numero"),
                { { QStringLiteral("pDebut"), vb::Variant(vb::DateVB(std::floor(vb::CDate(m_debut).serie))) },
                    { QStringLiteral("pFin"),
                        vb::Variant(vb::DateVB(std::floor(vb::CDate(m_fin).serie) + 1)) } },
                { QStringLiteral("DateTime"), QStringLiteral("DateTime") });
        }

        // The unlinked analytic lines here in the period, counted by what they copy: the lines an
        // earlier run of any consolidation copied are among them.
        QHash<QString, int> lignesAnaCopiees()
        {
            // Counts are needed rather than a plain set, because a company may well hold several
            // identical lines. A key seen for the first time starts from 0.
            QHash<QString, int> n;
            dao::Recordset rs = lignesAnaPeriode(core::base().DbDossier, QStringLiteral("NumEcr = 0 AND "));
            while (!rs.Eof()) {
                ++n[cleAna(rs)];
                rs.MoveNext();
            }
            rs.Close();
            return n;
        }

        // The analytic lines of the period, each unlinked (numEcr 0) after the last unlinked line.
        void analytique()
        {
            // The lines are walked once just to count them, which gives arrete() its percentage
            // and shows whether there is anything to copy.
            dao::Recordset s = lignesAnaPeriode(m_base, QString());
            long total = 0;
            while (!s.Eof()) {
                ++total;
                s.MoveNext();
            }
            // Leaving here also protects MoveFirst(), which fails on a recordset without rows.
            if (total == 0) {
                s.Close();
                return;
            }
            s.MoveFirst();
            // Taken before the first write, so the lines added by this run are not mistaken for
            // earlier copies.
            QHash<QString, int> copiees = lignesAnaCopiees();
            dao::Database& ici = core::base().DbDossier;
            // The numbering goes on from the highest Lig among unlinked lines. It is raised before
            // use: after 40, the first copied line gets 41.
            long lig = vb::CLng(vb::Variant(core::ValNum(
                core::ValeurRequete(QStringLiteral("SELECT Max(Lig) FROM EcrAna WHERE NumEcr < 1")))));
            dao::Recordset d = ici.OpenRecordset(QStringLiteral("EcrAna"), dao::dbOpenTable);
            long fait = 0;
            while (!s.Eof() && !m_arret && !m_echec) {
                ++fait;
                const QString journal = core::TexteOuVide(champ(s, QStringLiteral("Journal"))).trimmed();
                bool passe = false;
                if (!journal.isEmpty()) {
                    dao::Recordset j
                        = requete(ici, QStringLiteral("SELECT Type FROM Journaux WHERE Code = pCode"),
                            { { QStringLiteral("pCode"), journal } }, { QStringLiteral("Text(255)") });
                    const bool present = !j.Eof();
                    const QString typeIci = present ? core::TexteOuVide(core::ValeurChamp(j, 0)) : QString();
                    j.Close();
                    if (!present) {
                        // A refusal has set m_echec, so this break ends in a rollback. The break
                        // after continuer() has set m_arret instead, and keeps the lines already
                        // written.
                        if (!creeJournal(journal)) break;
                    } else {
                        dao::Recordset sj
                            = ligneSource(QStringLiteral("Journaux"), QStringLiteral("Code"), journal);
                        // A journal missing from the source has no type to compare, so its lines
                        // are accepted. With a different type the line is passed over if the user
                        // chooses to go on.
                        const bool autreType = !sj.Eof()
                            && core::TexteOuVide(champ(sj, QStringLiteral("Type"))).trimmed().toUpper()
                                != typeIci.trimmed().toUpper();
                        sj.Close();
                        if (autreType) {
                            if (!continuer(questionType())) break;
                            passe = true;
                        }
                    }
                }
                // A line an earlier run copied (its like is here, unlinked) is passed over.
                if (!passe) {
                    auto deja = copiees.find(cleAna(s));
                    // A match uses up one of the lines counted here. With three identical lines in
                    // the source and two already here, the first two are passed over and the third
                    // is copied.
                    if (deja != copiees.end() && *deja > 0) {
                        --*deja;
                        ++r.lignesAnaDejaCopiees;
                        passe = true;
                    }
                }
                if (!passe) {
                    // The account, then the analytic code, must exist before the line that names
                    // them is added. A refused creation leaves the loop with m_echec set.
                    if (!assureCompte(core::TexteOuVide(champ(s, QStringLiteral("Compte"))).trimmed())) break;
                    const QString poste = core::TexteOuVide(champ(s, QStringLiteral("Code"))).trimmed();
                    if (!poste.isEmpty()
                        && !existe(QStringLiteral("PosteAna"), QStringLiteral("Code"), poste)) {
                        server::ClsAna a;
                        a.SetMessage(false);
                        a.Init(poste, server::ModeCreation);
                        a.setCode(poste);
                        dao::Recordset sp
                            = ligneSource(QStringLiteral("PosteAna"), QStringLiteral("Code"), poste);
                        a.setNom(sp.Eof() ? QStringLiteral("Nom à définir")
                                          : core::TexteOuVide(champ(sp, QStringLiteral("Nom"))));
                        sp.Close();
                        if (a.Maj() == server::MajRefusee) {
                            refus(a, QStringLiteral("Le poste analytique ") + poste);
                            break;
                        }
                        ++r.postes;
                    }
                    d.AddNew();
                    // Links the line to no entry. This is also what lets lignesAnaCopiees() find
                    // it on a later run, as that search asks for NumEcr = 0.
                    d(QStringLiteral("NumEcr")) = vb::Variant(0);
                    d(QStringLiteral("Lig")) = vb::Variant(static_cast<int>(++lig));
                    for (const char* f : { "Sens", "Signe", "Montant", "Code", "Journal", "Compte", "LibManu",
                             "Reference", "Date" }) {
                        const vb::Variant v = champ(s, QString::fromLatin1(f));
                        // Empty source values are not assigned, so the new row keeps the table's
                        // own default for that field.
                        if (!core::EstVide(v)) d(QString::fromLatin1(f)) = v;
                    }
                    d.Update();
                    ++r.lignesAna;
                }
                // Called for skipped lines too, so the progress follows the position in the source
                // and not the number of copies.
                if (arrete(static_cast<int>(fait * 100 / total))) break;
                s.MoveNext();
            }
            d.Close();
            s.Close();
        }
    };

    QString dateSiecle(const vb::Variant& v)
    {
        return core::EstVide(v) ? QString() : jour(core::DateSiecle(v));
    }

} // namespace

QString LegendeConsolidation(int genre)
{
    return genre == ConsoAnalytique ? QStringLiteral("Consolidation des écritures analytiques")
                                    : QStringLiteral("Consolidation des écritures");
}

// Returns the text of the refusal, or an empty string when the period is accepted. It must lie
// between DateDebutN and DateFinN1, both included. An empty bound of the period is not refused,
// and an empty DateFinN1 sets no upper limit.
QString RefusPeriodeConsolidation(const vb::Variant& debut, const vb::Variant& fin)
{
    const core::DossierOuvert& d = core::dossier();
    const vb::Variant dd = core::DateSiecle(debut), df = core::DateSiecle(fin);
    const bool avant
        = !core::EstVide(dd) && vb::CDate(dd).serie < vb::CDate(core::DateSiecle(d.DateDebutN)).serie;
    const bool apres = !core::EstVide(df) && !core::EstVide(d.DateFinN1)
        && vb::CDate(df).serie > vb::CDate(core::DateSiecle(d.DateFinN1)).serie;
    if (!avant && !apres) return {};
    return QStringLiteral("!#Vous devez choisir une période@ dans l'exercice en cours : @")
        + dateSiecle(d.DateDebutN) + QStringLiteral(" - ") + dateSiecle(d.DateFinN1) + QStringLiteral(".");
}

// The plural starts at 2: 0 gives "0 pièce créée", 1 gives "1 pièce créée" and 3 gives "3 pièces
// créées".
QString MessageFinConsolidation(int genre, int n)
{
    const QString s = n > 1 ? QStringLiteral("s") : QString();
    if (genre == ConsoAnalytique)
        return QStringLiteral("!#Traitement analytique terminé. @") + QString::number(n)
            + QStringLiteral(" écriture") + s + QStringLiteral(" analytique") + s + QStringLiteral(" créée")
            + s + QStringLiteral(".");
    return QStringLiteral("!#Traitement terminé. @") + QString::number(n) + QStringLiteral(" pièce") + s
        + QStringLiteral(" créée") + s + QStringLiteral(".");
}

// Checks the request, asks for confirmation, reserves the source company and runs the copy. The
// early returns give a result that lance() has not touched, while a run that was started has
// lancee true, even if it was rolled back.
ResultatConsolidation Consolide(
    int genre, const QString& sourceChoisie, vb::Variant debut, vb::Variant fin, SuiviConsolidation* suivi)
{
    ResultatConsolidation r;
    if (core::base().DbDossier.isNothing()) return r;
    debut = core::DateSiecle(debut);
    fin = core::DateSiecle(fin);
    if (core::EstVide(debut) || core::EstVide(fin)) {
        core::MsgBoite(
            QStringLiteral("!#Veuillez saisir la période à consolider."), LegendeConsolidation(genre));
        return r;
    }
    // Bounds entered the wrong way round are swapped, not refused; Run and its queries count on
    // debut not being after fin.
    if (vb::CDate(debut).serie > vb::CDate(fin).serie) std::swap(debut, fin);
    const QString legende = LegendeConsolidation(genre);
    session::JournalUtilisateur(QStringLiteral("Utilitaires"), legende);
    // The code is the first eight characters of the chosen text, without its padding: "ABC" padded
    // to eight and followed by a name gives "ABC".
    const QString source = sourceChoisie.left(8).trimmed();
    if (source.isEmpty()) {
        core::MsgBoite(
            QStringLiteral("!#Sélectionnez une société émétrice"), QStringLiteral("Sélection Vide"));
        return r;
    }
    const QString courant = core::dossier().CodeDossier.trimmed();
    // The notice about closed months is in the voucher question alone, because ecritures() is
    // where the start is moved past DernMoisClot.
    const QString question = genre == ConsoAnalytique
        ? QStringLiteral("!#Attention : @Confirmez-vous la consolidation analytique @du dossier ") + source
            + QStringLiteral(" sur le dossier courant ") + courant + QStringLiteral(" ?")
        : QStringLiteral("!#Attention : seules les écritures passées sur des@mois non clôturés seront "
                         "transférées.@@Confirmez-vous "
                         "la consolidation @du dossier ")
            + source + QStringLiteral(" sur le dossier courant ") + courant + QStringLiteral(" ?");
    if (!oui(core::MsgBoite(question, QStringLiteral("Confirmation"), QStringLiteral("&Oui;+-&Non"))))
        return r;
    if (source.compare(courant, Qt::CaseInsensitive) == 0) {
        // The open company into itself would copy each voucher again, under a new number.
        core::MsgBoite(
            QStringLiteral("!#La société émettrice doit être une autre société que la société courante."),
            legende);
        return r;
    }

    // The other company is held by this run alone.
    company::RegistreTaches& registre = company::registre();
    // The registry works on the company whose key is current, so the key is switched to the source
    // for the test and put back at once, before the result is looked at. Otherwise an early return
    // would leave the registry on the wrong company.
    registre.CleSociete(source);
    const bool libre = company::VerifSocieteLibre(OptionConsolidation);
    registre.CleSociete(courant);
    if (!libre) return r;
    // Gives the source company back on whatever way out follows. It is created after the test on
    // libre, so a reservation that was not obtained is not released, and before Run, so it
    // outlives the copy. The key is switched and restored as above.
    struct Liberation
    {
        company::RegistreTaches& registre;
        QString source, courant;
        ~Liberation()
        {
            registre.CleSociete(source);
            company::LibereOptionExclusive(OptionConsolidation);
            registre.CleSociete(courant);
        }
    } liberation { registre, source, courant };

    // Tested once the company is reserved; this return goes through Liberation as well and frees
    // it.
    if (!QFileInfo(win::cheminLinux(core::programme().RepDonnees + source)).isDir()) {
        core::MsgBoite(
            QStringLiteral("!#Le dossier ") + source + QStringLiteral(" a été supprimé !"), legende);
        return r;
    }
    Run run(genre, source, debut, fin, suivi);
    run.lance();
    return run.r;
}

} // namespace consult
