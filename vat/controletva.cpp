/*
 * Produces the VAT control edition from three selections: debit entries, encashment entries and
 * registers. Lance runs it along one of two paths: the screen edition pours the selections into a
 * work table and opens a view on it, while the other outputs hand their SQL to the print engine,
 * with FROMQORIMPR answering the requests made around the job. Selection, Sortie and Modele must
 * be set before Lance, and one step counter serves both paths. The last part puts the shipped
 * views into a master base that has none.
 */
#include "vat/controletva.h"

#include "closing/rapportcloture.h"
#include "company/poste.h"
#include "core/divers.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "editions/editionecran.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/impression.h"
#include "session/editionecran.h"
#include "session/sortieedition.h"
#include "vat/ecriture.h"


namespace vat {

namespace {

    // The columns the three selections give, in the work table's names; the register's entry
    // number is NumeroEcriture except for the screen edition, where it is 0 AS Numero.
    QString insertion(const QString& table, const QString& selection, const QString& numero)
    {
        // The columns are named on both sides, so a selection may give them in any order as long
        // as the names match; only the entry number differs, hence numero. The counter idx is not
        // listed and is filled by the engine.
        return QStringLiteral("INSERT INTO ") + table
            + QStringLiteral(" (Compte, MontantTVA, DateTVA, Origine, Numero, Reference, Libelle, TypeTVA) SELECT "
                             "S.Compte, S.MontantTVA, S.DateTVA, S.Origine, S.")
            + numero + QStringLiteral(", S.Reference, S.Libelle, S.TypeTVA FROM (") + selection + QStringLiteral(") AS S");
    }

    // Creates the work table with its fields, display names and formats; false when it exists.
    bool creeTable(const QString& table)
    {
        dao::Database& base = core::base().DbDossier;
        // An existing table is kept with its rows, which lets PrepareEditionControle call this
        // before each of its three insertions.
        if (core::TableExiste(table)) return false;
        dao::TableDef td = base.CreateTableDef(table);
        for (const ChampControleTVA& c : ChampsTempoContTVA()) {
            dao::Field f = core::ChampParDefaut(td, c.nom, c.type, c.taille);
            if (c.compteur) {
                f.setAttributes(f.Attributes() | dao::dbAutoIncrField);
                f.setDefaultValue(QString());
            }
            td.fields().Append(f);
        }
        base.tableDefs().Append(td);
        base.tableDefs().Refresh();
        core::AjouteIndex(base, table, QStringLiteral("idx1"), QStringLiteral("idx"), false, false);
        // The table is fetched again because NomClair and QORFormat are custom properties, which
        // DAO accepts only on fields of a table already saved.
        dao::TableDef cree = base.tableDefs()(table);
        for (const ChampControleTVA& c : ChampsTempoContTVA()) {
            const dao::Field f = cree.fields()(c.nom);
            if (!c.nomClair.isEmpty())
                core::EcritProprieteChamp(f, QStringLiteral("NomClair"), dao::dbText, vb::Variant(c.nomClair));
            if (!c.format.isEmpty())
                core::EcritProprieteChamp(f, QStringLiteral("QORFormat"), dao::dbText, vb::Variant(c.format));
        }
        return true;
    }

    void supprimeTable(const QString& table)
    {
        try {
            core::SupprimeTable(core::base().DbDossier, table, true);
        } catch (const vb::Erreur&) {
            // No table yet.
        }
    }

} // namespace

const QList<ChampControleTVA>& ChampsTempoContTVA()
{
    // The order here is that of the columns in the table, and so of the SELECT * of the screen
    // edition. idx and Numero have no display name: the shipped views hide them.
    static const QList<ChampControleTVA> champs {
        { QStringLiteral("Compte"), dao::dbText, 9, QStringLiteral("Compte"), QString(), false },
        { QStringLiteral("idx"), dao::dbLong, 0, QString(), QString(), true },
        { QStringLiteral("MontantTVA"), dao::dbDouble, 0, QStringLiteral("Montant"), QStringLiteral("{MONTANT}"), false },
        { QStringLiteral("DateTVA"), dao::dbDate, 0, QStringLiteral("Date TVA"), QStringLiteral("{DATE}"), false },
        { QStringLiteral("Origine"), dao::dbText, 10, QStringLiteral("Origine"), QString(), false },
        { QStringLiteral("Numero"), dao::dbLong, 0, QString(), QString(), false },
        { QStringLiteral("Reference"), dao::dbText, 17, QStringLiteral("Référence"), QString(), false },
        { QStringLiteral("Libelle"), dao::dbText, 100, QStringLiteral("Libellé"), QString(), false },
        { QStringLiteral("TypeTVA"), dao::dbText, 1, QStringLiteral("Type TVA"), QStringLiteral("{TYPETVA}"), false },
    };
    return champs;
}

QString TableTempoContTVA()
{
    // The suffix keeps workstations with different letters from dropping each other's table in a
    // shared dossier.
    return QStringLiteral("TempoContTVA") + company::LettrePoste();
}

QString FormatSortiesControle()
{
    return LibelleSortieDynamique + u';' + session::MenuSortieEdition();
}

bool EstSortieDynamique(const QString& sortie)
{
    return sortie.trimmed().compare(SortieDynamique, Qt::CaseInsensitive) == 0;
}

ModelesControle InitListeParamContext(const QString& sortie)
{
    ModelesControle m;
    m.EditionDynamique = EstSortieDynamique(sortie);
    if (m.EditionDynamique) {
        m.entrees = print::EntreesParametrage(TypeVuesControle, SortieDynamique);
        // The first saved view rather than a new one.
        if (!m.entrees.isEmpty()) m.choisie = m.entrees.size() > 1 ? 1 : 0;
        return m;
    }
    m.entrees = print::EntreesParametrage(CodeEditionControle, QString());
    const int defaut = print::ParametrageDefautPoste(CodeEditionControle);
    // Ends on the workstation's default model, or on the first entry when the default is not in
    // the list; an empty list leaves choisie untouched.
    for (int i = 0; i < m.entrees.size(); ++i)
        if (m.choisie < 0 || m.entrees[i].numero == defaut) m.choisie = i;
    if (m.choisie >= 0 && m.entrees[m.choisie].numero != defaut) m.choisie = 0;
    return m;
}

// ---------------------------------------------------------------- the edition

SelectionTVA EditionControle::selection() const
{
    // Works on a copy so that EditionEcran follows the output chosen at the time of the call. It
    // decides the name of the entry number column in SqlRegistres, so the SQL has to be built
    // after Sortie is set.
    SelectionTVA s = Selection;
    s.EditionEcran = EditionDynamique();
    return s;
}

QString EditionControle::SqlDebit() const
{
    return SqlEcrituresDebit(selection(), true, false, MouvementsAnterieurs);
}

QString EditionControle::SqlEncaissement() const
{
    return SqlEcrituresEncaissement(selection(), true, false, MouvementsAnterieurs);
}

QString EditionControle::SqlRegistres() const
{
    // The namespace is written out because the member of the same name hides the free function.
    return vat::SqlRegistres(selection(), true, false, MouvementsAnterieurs);
}

bool EditionControle::PrepareEditionControle(const QString& nom)
{
    const QString table = nom.isEmpty() ? TableTempoContTVA() : nom;
    // The table starts afresh on each edition; otherwise the rows of the last one would stay,
    // since creeTable keeps an existing table.
    supprimeTable(table);
    const SelectionTVA s = selection();
    const struct
    {
        QString sql;
        QString numero;
    } selections[] = {
        { SqlDebit(), QStringLiteral("Numero") },
        { SqlEncaissement(), QStringLiteral("Numero") },
        { SqlRegistres(), s.EditionEcran ? QStringLiteral("Numero") : QStringLiteral("NumeroEcriture") },
    };
    for (const auto& sel : selections) {
        // Suivi can stop the edition before each selection; the table is then dropped so that no
        // half-filled one is left behind.
        if (!continue_(++m_etapes)) {
            supprimeTable(table);
            return false;
        }
        try {
            creeTable(table);
            core::base().DbDossier.Execute(insertion(table, sel.sql, sel.numero), dao::dbFailOnError);
        } catch (const vb::Erreur&) {
            // GereErreur decides whether to stop. When it lets the edition go on, the next turn
            // creates the table again, which is why creeTable is called inside the loop.
            const bool arret = core::GereErreur(ContexteErreurTableControle);
            supprimeTable(table);
            if (arret) return false;
        }
    }
    return true;
}

vb::Variant EditionControle::ValeurVariable(const QString& nom) const
{
    // The name is compared in capitals, so the Variable constants have to be in capitals too. The
    // SQL is built anew at each request from the current selection; an unknown name gives an empty
    // variant.
    const QString n = nom.trimmed().toUpper();
    if (n == VariableEcrituresDebit) return vb::Variant(SqlDebit());
    if (n == VariableEcrituresEncaissement) return vb::Variant(SqlEncaissement());
    if (n == VariableRegistres) return vb::Variant(SqlRegistres());
    return {};
}

vb::Variant EditionControle::ValeurNumerotee(int numero) const
{
    switch (numero) {
    case RubriqueReferenceDeclaration:
        return vb::Variant(Selection.ReferenceDeclaration);
    case RubriqueDateDebut:
        return vb::Variant(Selection.DateDebut);
    case RubriqueDateFin:
        return vb::Variant(Selection.DateFin);
    default:
        return {};
    }
}

bool EditionControle::imprime()
{
    // A model of the edition must be chosen: else why, and nothing printed.
    const ModelesControle modeles = InitListeParamContext(Sortie);
    QList<session::ElementParametrage> liste;
    // Stays -1 when Modele is not in the list, and VerifParametrageEdition then receives no
    // choice.
    int choisi = -1;
    for (const print::EntreeParametrage& e : modeles.entrees) {
        if (e.numero == Modele) choisi = int(liste.size());
        liste << session::ElementParametrage { e.texte, e.numero };
    }
    if (!session::VerifParametrageEdition(CodeEditionControle, liste, choisi)) {
        if (Suivi) Suivi->ParametrageRefuse();
        return false;
    }
    print::TravailImpression travail;
    travail.TypeEdition = CodeEditionControle;
    travail.NumEdition = Modele;
    travail.Parametrage = Modele;
    travail.ModeSortie = Sortie.trimmed().toUpper();
    travail.Titre = TitreEditionControle;
    travail.Proprietaire = ProprietaireTravail ? ProprietaireTravail : this;
    // The three SQL texts travel with the job under the names ValeurVariable knows, so both ways
    // of asking give the same text as long as the selection does not change.
    travail.Variables = {
        { QStringLiteral("Date Edition"), vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy")) },
        { VariableEcrituresDebit, SqlDebit() },
        { VariableEcrituresEncaissement, SqlEncaissement() },
        { VariableRegistres, SqlRegistres() },
    };
    return print::moteurImpression().ImprimeEdition(travail);
}

bool EditionControle::affiche()
{
    const QString table = TableTempoContTVA();
    if (!PrepareEditionControle(table)) return false;
    long lignes = 0;
    // The table is missing when the last selection failed and the error handling let the edition
    // go on; this counts as no line.
    if (core::TableExiste(table)) {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Count(*) FROM ") + table, dao::dbOpenSnapshot);
        lignes = vb::CLng(rs(0).Value());
        rs.Close();
    }
    if (lignes == 0) {
        core::MsgBoite(MessageAucuneEcritureTVA, TitreEditionControle);
        return false;
    }
    session::DemandeEditionEcran d;
    d.titre = TitreEditionControle;
    d.sql = QStringLiteral("SELECT * FROM ") + table;
    d.temporaire = true;
    d.tableDonnees = table;
    d.mode = modeVue();
    return session::PrepareEditionEcran(Parent, TypeVuesControle, d);
}

int EditionControle::modeVue() const
{
    // The screen edition opens the view of that name, given as its place among the type's views
    // plus one (0: the default view).
    if (Modele <= 0) return 0;
    // Modele is the ID of the view, whereas the screen edition wants a position, so the ID is
    // turned into a name and the name is looked up in the list of views.
    dao::Recordset rs
        = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT Nom FROM SysContextes WHERE Type = ")
                + jetsql::sqlTexte(TypeVuesControle) + QStringLiteral(" AND ID = ") + QString::number(Modele),
            dao::dbOpenSnapshot);
    const QString nom = rs.Eof() ? QString() : vb::CStr(core::ValeurChamp(rs, 0));
    core::FermeRecordset(rs);
    const qsizetype place = editions::NomsContextes(core::base().DbDossier, TypeVuesControle).indexOf(nom);
    // indexOf counts from 0, so the first view gives 2 and the third 4. A view deleted since, or
    // without a name, falls back to 0.
    return nom.isEmpty() || place < 0 ? 0 : static_cast<int>(place) + 2;
}

bool EditionControle::continue_(long etape)
{
    return !Suivi || Suivi->DoProgress(etape, QString(), QString());
}

bool EditionControle::Lance()
{
    m_enImpression = true;
    // Restarted for each run: PrepareEditionControle counts selections with it and FROMQORIMPR
    // counts printed pages.
    m_etapes = 0;
    // Its destructor closes the progress on each way out from here, the refusal just below and the
    // errors included.
    struct FinSuivi
    {
        SuiviEditionControle* suivi;
        ~FinSuivi()
        {
            if (suivi) suivi->FinProgress();
        }
    } finSuivi { Suivi };
    if (Suivi && !Suivi->SetProgress(0, TitreEditionControle)) {
        m_enImpression = false;
        return false;
    }
    bool fait = false;
    try {
        fait = EditionDynamique() ? affiche() : imprime();
    } catch (const vb::Erreur&) {
        m_enImpression = false;
        core::GereErreur(ContexteErreurImpressionControle);
        return false;
    }
    // The screen edition is shown, or the job is over: nothing prints any more.
    m_enImpression = false;
    return fait;
}

vb::Variant EditionControle::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    // Errors are handled here and turned into an empty answer instead of being thrown into the
    // caller.
    try {
        switch (code) {
        case DemandeLanceEdition:
            // An empty argument keeps the output or model set before, so a caller may change one
            // without the other: an empty first argument and 12 as the second keep Sortie and set
            // Modele to 12.
            if (!args.isEmpty() && !args.at(0).isEmpty()) Sortie = vb::CStr(args.at(0));
            if (args.size() > 1 && !args.at(1).isEmpty()) Modele = static_cast<int>(core::ValNum(args.at(1)));
            return vb::Variant(Lance());
        case DemandeVariableNommee:
            return args.isEmpty() ? vb::Variant() : ValeurVariable(vb::CStr(args.at(0)));
        case DemandeVariableNumerotee:
            return args.isEmpty() ? vb::Variant() : ValeurNumerotee(static_cast<int>(core::ValNum(args.at(0))));
        case DemandeFinEdition:
            m_enImpression = false;
            return {};
        case print::PageTerminee:
            // The engine ends the job at its next look: nothing more is printed.
            if (!continue_(++m_etapes)) print::ArreteImpression();
            return {};
        case DemandeValeurControle:
        case DemandeValeurCalculee:
            // The value to convert is the last argument, whatever comes before it.
            return closing::MontantConverti(args.isEmpty() ? vb::Variant() : args.last());
        default:
            return {};
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteErreurImpressionControle);
        return {};
    }
}

vb::Variant EditionControle::Proprietaire(const QString& verbe, QList<vb::Variant>&)
{
    return ValeurVariable(verbe);
}

// ---------------------------------------------------------------- the views shipped

const QList<VueControleTVA>& VuesControleLivrees()
{
    // The label of the account comes from the chart (PlanCp_Nom); the counter and the line
    // number are for the program.
    static const QList<VueControleTVA> vues {
        { 1, QStringLiteral("Par type de TVA et compte"), true, { QStringLiteral("TypeTVA"), QStringLiteral("Compte") },
            { QStringLiteral("idx"), QStringLiteral("Numero") } },
        { 2, QStringLiteral("Par compte"), false, { QStringLiteral("Compte") },
            { QStringLiteral("idx"), QStringLiteral("Numero") } },
        { 3, QStringLiteral("Par origine et type de TVA"), false, { QStringLiteral("Origine"), QStringLiteral("TypeTVA") },
            { QStringLiteral("idx"), QStringLiteral("Numero") } },
    };
    return vues;
}

namespace {
    long vuesControle(dao::Database& base)
    {
        dao::Recordset n = base.OpenRecordset(
            QStringLiteral("SELECT Count(*) FROM SysContextes WHERE Type = ") + jetsql::sqlTexte(TypeVuesControle),
            dao::dbOpenSnapshot);
        const long existantes = vb::CLng(n(0).Value());
        n.Close();
        return existantes;
    }
} // namespace

bool CompleteVuesControleMaitre(dao::Database& base)
{
    // One view of the type is enough to leave the base alone, so views changed or renamed there
    // are not doubled.
    if (vuesControle(base) > 0) return false;
    // The views are committed together. If part of them remained after an error, the count above
    // would see them and the rest would never be added.
    dao::Transaction transaction(dao::DBEngine().Workspaces(0));
    dao::Recordset rs = base.OpenRecordset(QStringLiteral("SysContextes"), dao::dbOpenTable);
    for (const VueControleTVA& v : VuesControleLivrees()) {
        editions::ContexteEdEcran c;
        // Only the grouping and the hidden columns are set; the rest of the context keeps its
        // defaults.
        c.groupes = v.groupes;
        c.masquees = v.masquees;
        rs.AddNew();
        rs(QStringLiteral("Type")) = TypeVuesControle;
        rs(QStringLiteral("Id")) = static_cast<std::int32_t>(v.id);
        rs(QStringLiteral("Nom")) = v.nom;
        rs(QStringLiteral("Defaut")) = v.defaut;
        rs(QStringLiteral("Contexte")) = vb::Variant(c.serialise());
        rs.Update();
    }
    rs.Close();
    transaction.valide();
    return true;
}

bool CompleteVuesControleMaitre(const QString& base)
{
    // The first function says whether the base lacks the views, the second adds them. The second
    // tests again, being usable on its own.
    return CompleteBaseMaitre(
        base, [](dao::Database& db) { return vuesControle(db) == 0; },
        [](dao::Database& db) { return CompleteVuesControleMaitre(db); });
}

} // namespace vat
