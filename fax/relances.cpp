/*
 * Builds and prints customer reminders, from the balance query to the level stored on the entry
 * lines. RequeteSoldesRelance finds the accounts, SelectionRelance shows them as text rows, and
 * the chosen rows travel as a string of ten-character items that ElementsRelance splits again.
 * Imprime prints the list or the letters at once, but keeps a fax request pending until
 * ExecuteFaxEnAttente runs it. While a letter prints, the engine calls back Proprietaire, which
 * reads the current letter's members and collects the levels to store, so imprimeLettre must set
 * those members first. The levels reach Ecritures only after a job has succeeded without being
 * stopped.
 */
#include "fax/relances.h"

#include "company/poste.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "editions/criteres.h"
#include "fax/envoi.h"
#include "fax/fax.h"
#include "fax/pilote.h"
#include "platform/dao/lecture.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "print/defauts.h"
#include "print/etat.h"
#include "print/fax.h"
#include "print/impression.h"
#include "print/imprimante.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <utility>

namespace fax {

namespace {

    // Both tests are needed because in SQL a Null is not equal to ''. The parentheses keep the OR
    // from escaping the AND conditions this text is appended to.
    const QString NonLettre = QStringLiteral(" AND (Ecritures.Carlett = '' OR Ecritures.Carlett IS NULL)");
    // Starts with " AND ", as do the other fragments, so it can only follow an existing condition.
    // It serves in a WHERE and also in the HAVING of the balances, where Compte is a grouped
    // column.
    const QString Clients = QStringLiteral(" AND Ecritures.Compte like '41*'");
    constexpr int LargeurNom = 23;
    constexpr int LargeurSomme = 15;
    constexpr int LargeurNomFax = 8;

    // The end date behind both queries and the printed text. Today stands in for an empty
    // criterion and also for a date that DateSiecle gives back empty, so the result is never
    // empty.
    vb::Variant dateFin(const CriteresRelance& c)
    {
        const vb::Variant d = core::EstVide(c.date) ? vb::Variant() : core::DateSiecle(c.date);
        return core::EstVide(d) ? vb::Variant(vb::Date()) : d;
    }

    // Jet reads a date between # signs month first, whatever the workstation's settings: 5 March
    // 2024 must be written #03/05/2024#.
    QString dateJet(const CriteresRelance& c)
    {
        return QStringLiteral("#") + vb::Format(dateFin(c), QStringLiteral("mm/dd/yyyy")) + QStringLiteral("#");
    }

    // " AND " and the account criterion's condition, or nothing for every account.
    QString conditionComptes(const CriteresRelance& c)
    {
        editions::CritereSQLOptions o;
        o.completion = true;
        o.longueur = LargeurCompteRelance;
        const QString condition = editions::CritereSQL(c.comptes, QStringLiteral("Ecritures"), QStringLiteral("Compte"), o);
        return condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition;
    }

    // The run of faxed reminders as VUREZO.ini tells the workstations.
    void annonceFax(const QString& demande)
    {
        // The count restarts at "0" with the announcement; ExecuteFaxEnAttente rewrites it after
        // each letter.
        core::EcritIni(SectionMailing, QStringLiteral("Demande"), vb::Variant(demande));
        core::EcritIni(SectionMailing, QStringLiteral("NbFax"), vb::Variant(QStringLiteral("0")));
    }

    // Ends the fax batch and clears the request whatever stops the run.
    class LotRelances
    {
    public:
        LotRelances() { print::DebutLotFax(); }
        ~LotRelances()
        {
            print::FinLotFax();
            core::EcritIni(SectionMailing, QStringLiteral("Demande"), vb::Variant(QString()));
        }
        // Not copyable: each copy would end the batch and clear the request once more.
        LotRelances(const LotRelances&) = delete;
        LotRelances& operator=(const LotRelances&) = delete;
    };

    // Holds a flag true for the length of a scope, even when an error leaves it. It ends by
    // writing false, not the former value, so two must not be nested on the same flag.
    class Drapeau
    {
    public:
        explicit Drapeau(bool& d)
            : m_d(d)
        {
            m_d = true;
        }
        ~Drapeau() { m_d = false; }
        Drapeau(const Drapeau&) = delete;
        Drapeau& operator=(const Drapeau&) = delete;

    private:
        bool& m_d;
    };

} // namespace

// Goes through the same dateFin as the queries, so the date shown is the one the lines were
// filtered on.
QString DateFinRelance(const CriteresRelance& c)
{
    return vb::Format(dateFin(c), QStringLiteral("dd/mm/yy"));
}

// The date and lettering filters stand in the WHERE, so they choose the lines before they are
// summed; the balance and account conditions stand in the HAVING and judge the whole account. An
// account missing from PlanCp gives no row, since the two tables are joined on Compte.
QString RequeteSoldesRelance(const CriteresRelance& c)
{
    // Grouped by account only: an account whose unlettered lines have both an empty and a Null
    // code is one account to remind, not two.
    const QString somme = QStringLiteral("Sum(") + core::SqlMontantSigne(QStringLiteral("Ecritures")) + u')';
    // The sum is written out again in the HAVING rather than named by its alias. The fixed floor
    // of 0.01 applies along with the minimum: with a minimum of 0, a settled or credit account
    // still stays out; with 50, a balance of 49.99 does too.
    return QStringLiteral("SELECT DISTINCTROW Ecritures.Compte, PlanCp.Nom, ") + somme
        + QStringLiteral(" as Somme, "
                         "Max(Ecritures.NivRelance) as Relance  FROM Ecritures, PlanCp WHERE  PlanCp.Compte "
                         "= Ecritures.Compte "
                         " AND Ecritures.Date <= ")
        + dateJet(c) + NonLettre + QStringLiteral(" GROUP BY Ecritures.Compte, PlanCp.Nom  HAVING  ") + somme
        + QStringLiteral(" >= ") + jetsql::sqlNombre(core::ValNum(c.minimum)) + QStringLiteral(" AND ")
        + somme + QStringLiteral(" >= 0.01") + Clients + conditionComptes(c) + QStringLiteral(";");
}

QString RequeteLignesRelance(const CriteresRelance& c, bool unCompte)
{
    QString sql = QStringLiteral("SELECT DISTINCTROW Ecritures.*, Ecritures.NivRelance as Relance FROM Ecritures WHERE  "
                                 "Ecritures.Date <= ")
        + dateJet(c) + NonLettre + Clients + conditionComptes(c);
    // Jet takes a bracketed name that is no field as a parameter. The SQL text therefore stays the
    // same from one account to the next, and imprimeLettre supplies the value.
    if (unCompte) sql += QStringLiteral(" AND Ecritures.Compte = [") + ParametreCompteRelance + u']';
    return sql + QStringLiteral(" ORDER BY Ecritures.Compte, Ecritures.Date;");
}

// With the automatic level, an account never reminded gets 1, level 1 gives 2, and level 3 would
// give 4 but is held at 3. Without it the set number is clamped too: 0 gives 1 and 5 gives 3.
int NiveauPropose(const vb::Variant& relance, bool automatique, int parametrage)
{
    if (!automatique) return std::clamp(parametrage, 1, NiveauRelanceMax);
    const int atteint = core::EstVide(relance) ? 0 : static_cast<int>(core::ValNum(relance));
    return std::clamp(atteint + 1, 1, NiveauRelanceMax);
}

// The level must stay a single digit at the very end: FrappeNiveau overwrites the last character
// and resultat() reads it. A name over 23 characters is cut, while an amount over 15 is kept whole
// and widens the row.
QString LigneSelectionRelance(const QString& compte, const QString& nom, const vb::Variant& somme, int niveau)
{
    const QString montant = vb::Format(somme, QStringLiteral("## ### ###.00;;#"));
    return compte + u'\t' + nom.leftJustified(LargeurNom, u' ', true) + u'\t' + montant.rightJustified(LargeurSomme)
        + QStringLiteral("\t ") + QString::number(niveau);
}

QString EnteteSelectionRelance()
{
    return QStringLiteral("Compte") + QString(20, u' ') + QStringLiteral("Désignation") + QString(32, u' ')
        + QStringLiteral("Montant") + QString(5, u' ') + QStringLiteral("Num");
}

QString LegendeSelectionRelance(int nombre)
{
    return QString::number(nombre) + QStringLiteral(" Sélection") + (nombre > 1 ? QStringLiteral("s") : QString());
}

// Takes both row layouts. From "411DUP", a tab and a name, the first nine characters still hold
// the tab, so the text before it is kept and padded to "411DUP   "; a results row has no tab there
// and its nine characters pass as they are.
QString ElementResultat(const QString& ligne, qsizetype positionNiveau)
{
    // A selection row has its account before a tab; a results row has it on nine characters.
    const QString compte = ligne.left(LargeurCompteRelance).section(u'\t', 0, 0).leftJustified(LargeurCompteRelance, u' ');
    // A position outside the row gives level 1 instead of failing.
    const QChar niveau = positionNiveau >= 0 && positionNiveau < ligne.size() ? ligne.at(positionNiveau) : QChar(u'1');
    return compte + niveau;
}

// Reads by fixed widths, with no separator: "411DUP   2411MAR   3" gives 411DUP at level 2 and
// 411MAR at level 3. An item with a blank account is skipped.
QList<ElementRelance> ElementsRelance(const QString& resultat)
{
    QList<ElementRelance> elements;
    for (qsizetype i = 0; i + LargeurElementRelance <= resultat.size(); i += LargeurElementRelance) {
        ElementRelance e;
        e.compte = resultat.mid(i, LargeurCompteRelance).trimmed();
        const int niveau = resultat.at(i + LargeurCompteRelance).digitValue();
        // digitValue() is -1 for a character that is no digit, so a letter, a 0 or a 7 all fall
        // back to level 1.
        e.niveau = niveau >= 1 && niveau <= NiveauRelanceMax ? niveau : 1;
        if (!e.compte.isEmpty()) elements << e;
    }
    return elements;
}

// ---------------------------------------------------------------- selection

void SelectionRelance::Remplit(dao::Recordset& soldes, bool automatique, int parametrage)
{
    // m_lignes and m_selection are parallel lists: the same index is the same row, so they are
    // emptied and filled together.
    m_lignes.clear();
    m_selection.clear();
    // Starts from the record the set stands on and leaves it at its end; closing it is up to the
    // caller.
    for (; !soldes.Eof(); soldes.MoveNext()) {
        m_lignes << LigneSelectionRelance(core::TexteOuVide(soldes(QStringLiteral("Compte")).Value()),
            core::TexteOuVide(soldes(QStringLiteral("Nom")).Value()), soldes(QStringLiteral("Somme")).Value(),
            NiveauPropose(soldes(QStringLiteral("Relance")).Value(), automatique, parametrage));
        m_selection << false;
    }
}

// A row number outside the list, such as -1, counts as not selected.
bool SelectionRelance::selectionnee(int ligne) const
{
    return ligne >= 0 && ligne < m_selection.size() && m_selection.at(ligne);
}

void SelectionRelance::Selectionne(int ligne, bool oui)
{
    if (ligne >= 0 && ligne < m_selection.size()) m_selection[ligne] = oui;
}

int SelectionRelance::nombre() const
{
    return static_cast<int>(std::count(m_selection.cbegin(), m_selection.cend(), true));
}

// With 2 rows of 5 selected the call clears them; the next call selects all 5. An empty list
// returns false although nothing was selected.
bool SelectionRelance::BasculeTout()
{
    const bool tout = nombre() == 0;
    std::fill(m_selection.begin(), m_selection.end(), tout);
    return tout && !m_selection.isEmpty();
}

bool SelectionRelance::FrappeNiveau(int ligne, QChar touche, bool automatique)
{
    if (automatique || ligne < 0 || ligne >= m_lignes.size()) return false;
    if (touche < u'1' || touche > QChar(u'0' + NiveauRelanceMax)) return false;
    QString& l = m_lignes[ligne];
    // Replaced in place, so the tabs and column widths before it do not move.
    l[l.size() - 1] = touche;
    return true;
}

bool SelectionRelance::AvanceNiveau(int ligne, bool automatique)
{
    if (automatique || ligne < 0 || ligne >= m_lignes.size()) return false;
    const int niveau = m_lignes.at(ligne).back().digitValue();
    // From 2 to 3, and from 3 back to 1; a last character that is no level also becomes 1. The
    // automatic case has already been refused above, hence the false.
    return FrappeNiveau(ligne, QChar(u'0' + (niveau >= 1 && niveau < NiveauRelanceMax ? niveau + 1 : 1)), false);
}

// Items follow the order of the list, not the order in which the rows were selected.
QString SelectionRelance::resultat() const
{
    QString r;
    for (int i = 0; i < m_lignes.size(); ++i)
        if (m_selection.at(i)) r += ElementResultat(m_lignes.at(i), m_lignes.at(i).size() - 1);
    return r;
}

// ---------------------------------------------------------------- the prints

dao::Recordset RelancesClients::OuvreSoldes() const
{
    // The recordset is handed over open, and the caller closes it, as AucuneDonnee does.
    return core::base().DbDossier.OpenRecordset(CreeRequete(), dao::dbOpenSnapshot);
}

bool RelancesClients::AucuneDonnee() const
{
    dao::Recordset rs = OuvreSoldes();
    const bool vide = rs.Eof();
    rs.Close();
    return vide;
}

// Only remembers the pair. Nothing is written while the letter is still printing, so a letter that
// fails or is stopped leaves the stored levels as they were.
void RelancesClients::MisRelance(long numero, int niveau)
{
    m_niveaux << qMakePair(numero, niveau);
}

void RelancesClients::EcritNiveaux()
{
    // The member is emptied before the write starts, so the pairs cannot be written again by a
    // later letter, even if this write raises an error.
    ecritNiveaux(std::exchange(m_niveaux, {}));
}

void RelancesClients::ecritNiveaux(const QList<QPair<long, int>>& niveaux) const
{
    if (reedition || niveaux.isEmpty()) return;
    // Each line keeps the last level given to it. The lines of one level are written by lots of
    // numbers, one statement a lot: a read and a write for each line cost several times that.
    QHash<long, int> derniers;
    for (const auto& [numero, niveau] : niveaux)
        derniers.insert(numero, niveau);
    QMap<int, QList<long>> parNiveau;
    for (auto it = derniers.cbegin(); it != derniers.cend(); ++it)
        parNiveau[it.value()] << it.key();
    constexpr qsizetype kLot = 500;
    dao::Database& db = core::base().DbDossier;
    // One transaction spans the lots of every level, and valide() comes after the last of them, so
    // the levels of a run are committed together.
    dao::Transaction transaction(dao::DBEngine().Workspaces(0));
    for (auto it = parNiveau.begin(); it != parNiveau.end(); ++it) {
        QList<long>& numeros = it.value();
        // The hash gives its keys in no defined order; sorting puts the numbers in ascending order
        // within the lots.
        std::sort(numeros.begin(), numeros.end());
        // 1,200 lines at one level make three statements, of 500, 500 and 200 numbers.
        for (qsizetype debut = 0; debut < numeros.size(); debut += kLot) {
            QString liste;
            for (qsizetype i = debut; i < std::min(numeros.size(), debut + kLot); ++i)
                liste += (i > debut ? QStringLiteral(",") : QString()) + QString::number(numeros[i]);
            db.Execute(QStringLiteral("UPDATE Ecritures SET NivRelance = %1 WHERE Numero IN (%2)")
                           .arg(it.key())
                           .arg(liste),
                dao::dbFailOnError);
        }
    }
    transaction.valide();
}

// Answers the names the print engine asks for, ignoring case and surrounding blanks. An unknown
// name, or RELANCE with fewer than two arguments, gets an empty Variant.
vb::Variant RelancesClients::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    const QString v = verbe.trimmed().toUpper();
    if (v == QLatin1String("MYSQL") || v == QLatin1String("INITSQL")) return vb::Variant(CreeRequete());
    // Within a letter this is the query of the one account; when none is set, it is the lines of
    // every account the criteria accept.
    if (v == QLatin1String("MYSQLRELANCE") || v == QLatin1String("INITSQLRELANCE"))
        return vb::Variant(m_requeteLignes.isEmpty() ? CreeRequeteRel() : m_requeteLignes);
    if (v == QLatin1String("DATEFIN")) return vb::Variant(m_dateFin.isEmpty() ? DateFinRelance(criteres) : m_dateFin);
    if (v == QLatin1String("NIVEAU")) return vb::Variant(m_niveau);
    if (v == QLatin1String("RELANCE") && args.size() >= 2) {
        // The entry number comes first, then the level, brought into 1 to 3 before it is kept.
        MisRelance(vb::CLng(args.at(0)), std::clamp(static_cast<int>(vb::CLng(args.at(1))), 1, NiveauRelanceMax));
        // Said once per letter, at its first line.
        if (m_compteAffiche != m_compte) {
            core::AfficheStatut(QStringLiteral("Relance du compte ") + m_compte);
            m_compteAffiche = m_compte;
        }
        return vb::Variant(true);
    }
    return {};
}

print::TravailImpression RelancesClients::travailRelance(const QString& edition, const QString& sortie)
{
    print::TravailImpression travail;
    travail.TypeEdition = edition;
    // The engine loads the model of the set named in NumEdition.
    travail.NumEdition = parametrage;
    travail.Parametrage = parametrage;
    travail.Titre = QStringLiteral("Relance Clients");
    travail.ModeSortie = sortie;
    // The job points back to this object, which must therefore live until the engine is done with
    // it.
    travail.Proprietaire = this;
    travail.Variables = { { QStringLiteral("Date Edition"), vb::Format(vb::Date(), QStringLiteral("dd/mm/yy")) },
        { QStringLiteral("Date Fin"), m_dateFin.isEmpty() ? DateFinRelance(criteres) : m_dateFin } };
    return travail;
}

// The criteria's texts the letters of a run share, made as the run begins and forgotten at its end,
// and the run's reads.
struct RelancesClients::LettresSerie
{
    explicit LettresSerie(RelancesClients& r)
        : relances(r)
        , lecture(core::base().DbDossier)
    {
        // Both texts are made once for the run. With an empty date criterion, a run that passes
        // midnight thus keeps the same end date to its last letter.
        r.m_requeteCompte = r.CreeRequeteRel(true);
        r.m_dateFin = DateFinRelance(r.criteres);
    }
    ~LettresSerie()
    {
        // Empty texts send later calls back to the criteria, which may have changed since this
        // run.
        relances.m_requeteCompte.clear();
        relances.m_dateFin.clear();
    }
    LettresSerie(const LettresSerie&) = delete;
    LettresSerie& operator=(const LettresSerie&) = delete;
    RelancesClients& relances;
    // The letters read the file as it stands when the run begins, in one read (until a level is
    // written: a letter's own, when it is printed or faxed).
    const dao::LectureGroupee lecture;
};

// Prints one account's letter. The account, level and query are set before the engine starts
// because Proprietaire and the status text read them during the job.
bool RelancesClients::imprimeLettre(const ElementRelance& e, const QString& sortie, bool* vide)
{
    m_compte = e.compte;
    m_compteAffiche.clear();
    m_niveau = e.niveau;
    m_requeteLignes = m_requeteCompte.isEmpty() ? CreeRequeteRel(true) : m_requeteCompte;
    // The list must hold this letter's levels only, since it is written or set aside as a whole
    // below.
    m_niveaux.clear();
    print::TravailImpression travail = travailRelance(EditionLettresRelance, sortie);
    travail.Parametres.insert(ParametreCompteRelance, vb::Variant(e.compte));
    travail.Variables << qMakePair(QStringLiteral("MYSQLRELANCE"), m_requeteLignes);
    if (sortie == QLatin1String("T")) {
        // The LEFT JOIN keeps a customer with no PlanTiers row: the fax number is then empty but
        // the name is still known.
        dao::Recordset tiers = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT PlanTiers.Fax, PlanCp.Nom FROM PlanCp LEFT JOIN PlanTiers ON PlanCp.Compte = "
                           "PlanTiers.Compte WHERE PlanCp.Compte = ")
                + jetsql::sqlTexte(e.compte),
            dao::dbOpenSnapshot);
        if (!tiers.Eof()) {
            travail.NumeroFax = core::TexteOuVide(tiers(QStringLiteral("Fax")).Value());
            travail.NomTiers = NomTiersRelance(
                e.compte, core::TexteOuVide(tiers(QStringLiteral("Nom")).Value()), e.niveau);
        }
        tiers.Close();
        travail.IdTiers = e.compte.left(LargeurIdTiers);
        travail.Titre = QStringLiteral("Relance ") + vb::Format(vb::Date(), QStringLiteral("dd/mm/yyyy"));
    }
    const bool imprime = print::moteurImpression().ImprimeEdition(travail);
    if (vide) *vide = print::etat().EditionVide;
    // Levels count only for a job that succeeded and was not stopped; otherwise the clear() below
    // drops them.
    if (imprime && !print::ImpressionArretee()) {
        // A letter whose pages wait in the run's PDF document: its levels once that is written.
        if (print::DocumentSerieOuvert())
            m_niveauxDocument << std::exchange(m_niveaux, {});
        else
            EcritNiveaux();
    }
    m_niveaux.clear();
    return imprime;
}

bool RelancesClients::imprimeListe(const QString& sortie)
{
    // Drops the last letter's query, so that a list model asking for the lines gets those of all
    // the accounts in the criteria.
    m_requeteLignes.clear();
    print::TravailImpression travail = travailRelance(EditionListeRelance, sortie);
    travail.Variables << qMakePair(QStringLiteral("MYSQL"), CreeRequete());
    return print::moteurImpression().ImprimeEdition(travail);
}

bool RelancesClients::Imprime(const QString& resultat, const QString& sortie)
{
    core::AfficheStatut(QStringLiteral("Préparation édition en cours..."));
    if (typeEdition == EditionListeRelance) {
        // The balances are checked first, so that an empty list ends with a message and no job.
        if (AucuneDonnee()) {
            core::AfficheStatut(QString());
            core::MsgBoite(MessageAucuneDonneeRelance);
            return false;
        }
        const bool imprime = imprimeListe(sortie);
        core::AfficheStatut(QString());
        return imprime;
    }
    const QList<ElementRelance> elements = ElementsRelance(resultat);
    if (sortie.trimmed().toUpper() == QLatin1String("T")) {
        annonceFax(company::IdentifiantOrdinateur());
        // The string is kept as received and split again when the run starts. It replaces a
        // request still pending.
        m_faxEnAttente = resultat;
        core::AfficheStatut(QString());
        return !elements.isEmpty();
    }
    bool imprime = false;
    bool donnees = false;
    m_niveauxDocument.clear();
    {
        // The letters as one run: the status stays up from one letter to the next, closed before
        // any message. Into a PDF file they are one document, written at the run's end: their
        // levels only once it is, and none when it cannot be.
        print::SerieEditions serie;
        const LettresSerie lettres(*this);
        for (const ElementRelance& e : elements) {
            bool vide = true;
            // The call stands before the ||. The other way round, the first letter printed would
            // make the result true and the following ones would be skipped.
            imprime = imprimeLettre(e, sortie, &vide) || imprime;
            donnees = donnees || !vide;
            // Leaves the loop only: the series is still ended below, and the levels of the letters
            // finished before the stop are kept.
            if (print::ImpressionArretee()) break;
        }
        const QList<QPair<long, int>> niveaux = std::exchange(m_niveauxDocument, {});
        // Termine() must succeed before the levels are written. When the letters did not go into
        // one document the list is empty, each letter having written its own levels, and
        // ecritNiveaux returns at once.
        if (serie.Termine())
            ecritNiveaux(niveaux);
        else
            imprime = false;
    }
    core::AfficheStatut(QString());
    // Said once for the whole run, and only if every letter came out empty; one letter with data
    // is enough to silence it, as is a stop by the user.
    if (!elements.isEmpty() && !donnees && !print::ImpressionArretee()) core::MsgBoite(MessageAucuneDonneeRelance);
    return imprime;
}

bool RelancesClients::ExecuteFaxEnAttente()
{
    // The flag turns away a timer tick that arrives while a run is still going.
    if (m_faxEnCours || m_faxEnAttente.isEmpty()) return false;
    const Drapeau enCours(m_faxEnCours);
    // The request is taken out before any letter is made, so faxEnAttente() is false from here and
    // a request made during the run waits for the next tick.
    const QList<ElementRelance> elements = ElementsRelance(std::exchange(m_faxEnAttente, {}));
    EtatFax& f = etatFax();
    // An interruption left from an earlier run would otherwise stop this one after its first
    // letter.
    f.InterruptionMailingDemandee = false;
    // Declared outside the block below, so the batch ends and the request is cleared only after
    // EnvoieRelancesFaxees has returned.
    const LotRelances lot;
    // Only this computer's rows go, so its next summary does not count an earlier run.
    if (!f.BaseFax.isNothing())
        f.BaseFax.Execute(QStringLiteral("DELETE FROM ResultatMailing WHERE Utilisateur = ")
            + jetsql::sqlTexte(company::IdentifiantOrdinateur()));
    int faxes = 0;
    {
        const print::SerieEditions serie;
        const LettresSerie lettres(*this);
        for (const ElementRelance& e : elements) {
            if (imprimeLettre(e, QStringLiteral("T"), nullptr)) ++faxes;
            // Written after each letter, even a failed one, which leaves the number unchanged.
            core::EcritIni(SectionMailing, QStringLiteral("NbFax"), vb::Variant(QString::number(faxes)));
            if (print::ImpressionArretee() || f.InterruptionMailingDemandee) break;
        }
    }
    // Comes after the block, once the series and the shared texts are released. If the user asked
    // for the interruption the flag is still set, so nothing is sent.
    EnvoieRelancesFaxees();
    return true;
}

// 9 + 1 + 8 characters put the level at index 18, which is PositionNiveauResultat: account 411DUP,
// name "Dupont SA" and level 2 give "411DUP    Dupont S2". Changing a width here means changing
// that constant.
QString NomTiersRelance(const QString& compte, const QString& nom, int niveau)
{
    return compte.left(LargeurCompteRelance).leftJustified(LargeurCompteRelance, u' ') + u' '
        + nom.leftJustified(LargeurNomFax, u' ', true) + QString::number(niveau);
}

namespace {
    // The mailing faxes this computer has queued, in the order they were queued.
    QList<int> faxMailingPoste()
    {
        EtatFax& f = etatFax();
        // The numbers are read out and the recordset closed before the callers act, so deleting or
        // sending a fax does not disturb the reading.
        QList<int> ids;
        if (f.BaseFax.isNothing()) return ids;
        dao::Recordset rs = f.BaseFax.OpenRecordset(
            QStringLiteral("SELECT IdFax FROM ListeFax WHERE Mailing = True AND Concepteur = ")
                + jetsql::sqlTexte(company::IdentifiantOrdinateur()) + QStringLiteral(" ORDER BY IdFax"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) ids << static_cast<int>(vb::CLng(rs(QStringLiteral("IdFax")).Value()));
        rs.Close();
        return ids;
    }
} // namespace

// Counts the faxes SupprimeFaxEnAttente reports as deleted, and gives 0 when the fax database is
// not open.
int AnnuleFaxMailingPoste()
{
    int supprimes = 0;
    for (int id : faxMailingPoste())
        if (SupprimeFaxEnAttente(id)) ++supprimes;
    return supprimes;
}

int EnvoieRelancesFaxees()
{
    // The modem of this computer sends the run's letters now, so that the results are known
    // when the run ends; without one they wait in the queue for the fax manager.
    EtatFax& f = etatFax();
    // Either a port or a modem named in the fax settings is enough.
    const bool modem = !f.PortFax.trimmed().isEmpty() || !LitParamFax(SectionFax, QStringLiteral("MODEM")).trimmed().isEmpty();
    if (f.ModeFax != print::FaxImages || !modem || !piloteFax().disponible()) return 0;
    int envoyes = 0;
    // The list is fixed here: a fax queued during the sending waits. One that fails is not counted
    // but does not hold up the next.
    for (int id : faxMailingPoste()) {
        if (f.InterruptionMailingDemandee) break;
        if (EnvoieFaxEnAttente(id).resultat == ResultatEmis) ++envoyes;
    }
    return envoyes;
}

// ---------------------------------------------------------------- results

SyntheseMailing LitSyntheseMailing(dao::Database& baseFax, const QString& utilisateur)
{
    SyntheseMailing s;
    // Seek works on a table-type recordset only, and the index must be chosen before it is called.
    dao::Recordset rs = baseFax.OpenRecordset(QStringLiteral("ResultatMailing"), dao::dbOpenTable);
    rs.setLockEdits(false);
    rs.setIndex(QStringLiteral("Utilisateur"));
    rs.Seek(QStringLiteral("="), vb::Variant(utilisateur));
    if (!rs.NoMatch()) {
        // Seek stops at the first row of the user and the index keeps the user's rows together, so
        // the first other name ends the reading.
        for (; !rs.Eof() && core::TexteOuVide(rs(QStringLiteral("Utilisateur")).Value()) == utilisateur;
             rs.MoveNext()) {
            const QString resultat = core::TexteOuVide(rs(QStringLiteral("Resultat")).Value());
            // Only this exact text is a success; any other result, even an empty one, counts as a
            // reject.
            if (resultat == ResultatEmissionReussie) {
                ++s.envois;
                continue;
            }
            ++s.rejets;
            // NomTiers comes first because ChaineReedition reads the account and the level from
            // the start of this row.
            s.lignesRejets << core::TexteOuVide(rs(QStringLiteral("NomTiers")).Value()) + u'\t'
                    + core::TexteOuVide(rs(QStringLiteral("IdTiers")).Value()) + u'\t' + resultat;
        }
    }
    rs.Close();
    return s;
}

// 1 of 4 gives "1 soit 25 %". A total of 0 gives a share of 0 instead of a division by zero.
QString TexteProportion(int nombre, int total)
{
    const float part = total > 0 ? static_cast<float>(static_cast<double>(nombre) / total * 100.0) : 0.0F;
    return QString::number(nombre) + QStringLiteral(" soit ") + vb::CStr(vb::Variant(part)) + QStringLiteral(" %");
}

// Turns rejected rows back into the string Imprime takes: "411DUP    Dupont S2" gives "411DUP
// 2". A row too short to have a character at that position gets level 1.
QString ChaineReedition(const QStringList& lignesChoisies)
{
    QString r;
    for (const QString& l : lignesChoisies) r += ElementResultat(l, PositionNiveauResultat);
    return r;
}

} // namespace fax
