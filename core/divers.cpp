#include "core/divers.h"
#include "core/montantsigne.h"
#include "core/processus.h"

#include "core/devises.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/chaines.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"

#include <QHash>

namespace core {

namespace {

    const QString kPlanComptable = QStringLiteral("SELECT Plancp.Compte,Plancp.Nom FROM PlanCP ORDER BY PlanCP.Compte;");

    const QHash<QString, QString>& requetesListes()
    {
        static const QHash<QString, QString> t {
            { QStringLiteral("LBUDGET"), QStringLiteral("SELECT BUDGET.Code,BUDGET.Nom FROM BUDGET ORDER BY BUDGET.Nom;") },
            { QStringLiteral("LCOL"),
                QStringLiteral("SELECT Collectifs.Code,Collectifs.Nom FROM Collectifs ORDER BY Collectifs.Nom;") },
            { QStringLiteral("LDEVISEENT"), QStringLiteral("SELECT DeviseE.Code,DeviseE.Nom FROM DeviseE ORDER BY DeviseE.Nom") },
            { QStringLiteral("LECR"),
                QStringLiteral("SELECT Ecritures.journal,Ecritures.date, Ecritures.reference,Ecritures.Compte,"
                               "Ecritures.Libmanu,%1 as Débit, %2 as Crédit, %3 as Solde, Ecritures.Numero  FROM "
                               "Ecritures  ORDER BY Ecritures.Journal,Ecritures.date")
                    .arg(SqlDebitSigne(QStringLiteral("Ecritures")), SqlCreditSigne(QStringLiteral("Ecritures")),
                        SqlMontantSigne(QStringLiteral("Ecritures"))) },
            { QStringLiteral("LECRENT"),
                QStringLiteral("SELECT EcrEnt.Piece, EcrEnt.Journal, EcrEnt.Date, EcrEnt.LibPiece, EcrEnt.Debit, "
                               "EcrEnt.Credit FROM EcrEnt INNER JOIN Journaux On EcrEnt.Journal=Journaux.Code ORDER BY "
                               "EcrEnt.Journal,EcrEnt.Date ") },
            { QStringLiteral("LHECRENT"),
                QStringLiteral("SELECT HEcrEnt.Piece, HEcrEnt.Journal, HEcrEnt.date, HEcrEnt.LibPiece, HEcrEnt.Debit, "
                               "HEcrEnt.Credit FROM HEcrEnt, Journaux WHERE HEcrEnt.Journal=Journaux.Code ORDER BY "
                               "HEcrEnt.Journal, HEcrEnt.Date ") },
            { QStringLiteral("EXPORT"),
                QStringLiteral("SELECT EXPORT.Nom,EXPORT.Table,EXPORT.TypeExport FROM EXPORT ORDER BY EXPORT.Nom;") },
            { QStringLiteral("LJOURN"), QStringLiteral("SELECT Journaux.Code,Journaux.Nom FROM Journaux ORDER BY Journaux.Nom;") },
            { QStringLiteral("LLIBAUTO"), QStringLiteral("SELECT Libauto.Code,Libauto.Nom FROM Libauto ORDER BY Libauto.Nom;") },
            { QStringLiteral("LMODREG"),
                QStringLiteral("SELECT ModeReglement.Code,ModeReglement.Nom FROM ModeReglement ORDER BY ModeReglement.Nom;") },
            { QStringLiteral("LPIECES"), QStringLiteral("SELECT PieceE.Code,PieceE.Nom FROM PieceE ORDER BY PieceE.Nom;") },
            { QStringLiteral("LPOSTANA"), QStringLiteral("SELECT PosteAna.Code,PosteAna.Nom FROM PosteAna ORDER BY PosteAna.Nom;") },
            { QStringLiteral("LPC"), kPlanComptable },
            { QStringLiteral("STCOMPTE"), kPlanComptable },
            { QStringLiteral("LETTRAGE"), kPlanComptable },
            { QStringLiteral("TIERS"),
                QStringLiteral("SELECT PlanTiers.Compte,PlanCp.Nom FROM PlanTiers INNER JOIN PlanCp on PlanTiers.Compte = "
                               "PlanCp.Compte ORDER BY PlanTiers.Compte;") },
            { QStringLiteral("PARIMPORT"),
                QStringLiteral("SELECT SysImport.Nom, SysImport.FicEcr, SysImport.FicPlan FROM SysImport ORDER BY "
                               "SysImport.Nom;") },
        };
        return t;
    }

    // The automation server's lists: richer columns for its clients, and the family lists.
    const QHash<QString, QString>& requetesListesServeur()
    {
        static const QHash<QString, QString> t {
            { QStringLiteral("LBUDGET"),
                QStringLiteral("SELECT BUDGET.Code,BUDGET.Nom,BUDGET.PrevExer FROM BUDGET ORDER BY BUDGET.Nom;") },
            { QStringLiteral("LCOL"),
                QStringLiteral("SELECT Collectifs.Code,Collectifs.Nom,collectifs.Racines FROM Collectifs ORDER BY "
                               "Collectifs.Nom;") },
            { QStringLiteral("LJOURN"),
                QStringLiteral("SELECT Journaux.Code,Journaux.Nom,Journaux.Type,journaux.DernMoisClot FROM Journaux ORDER "
                               "BY Journaux.Nom;") },
            { QStringLiteral("LPIECES"),
                QStringLiteral("SELECT PieceE.Code,PieceE.Nom,PieceE.Devise,PieceE.Type FROM PieceE ORDER BY PieceE.Nom;") },
            { QStringLiteral("LPOSTANA"),
                QStringLiteral("SELECT PosteAna.Code,PosteAna.Nom,PosteAna.CodeFam FROM PosteAna ORDER BY PosteAna.Nom;") },
            { QStringLiteral("TIERS"),
                QStringLiteral("SELECT PlanTiers.Compte,PlanCp.Nom, PlanTiers.interlocuteur, PlanTiers.Tel FROM PlanTiers "
                               "INNER JOIN PlanCp on PlanTiers.Compte = PlanCp.Compte ORDER BY PlanTiers.Compte;") },
            { QStringLiteral("LFAMCLI"), QStringLiteral("SELECT FamCli.Code,FamCLi.Nom FROM FamCli ORDER BY FamCli.Nom;") },
            { QStringLiteral("STLFAMCLI"), QStringLiteral("SELECT FamCli.Code,FamCLi.Nom FROM FamCli ORDER BY FamCli.Nom;") },
            { QStringLiteral("LFAMFOU"), QStringLiteral("SELECT FamFou.Code,FamFou.Nom FROM FamFou ORDER BY FamFou.Nom;") },
            { QStringLiteral("STLFAMFOU"), QStringLiteral("SELECT FamFou.Code,FamFou.Nom FROM FamFou ORDER BY FamFou.Nom;") },
            { QStringLiteral("LFAMANA"), QStringLiteral("SELECT FamAna.Code,FamAna.Nom FROM FamAna ORDER BY FamAna.Nom;") },
        };
        return t;
    }

    // The saved views of LECRENT written for its older SELECT no longer run.
    void MajVuesPiecesComptables()
    {
        const vb::Variant n = ValeurRequete(
            QStringLiteral("SELECT Instr(SQL, 'FROM EcrEnt, Journaux') FROM SysVues WHERE TypeVue = 'LECRENT'"));
        if (ValNum(n) != 0) ExecuteSQL(QStringLiteral("DELETE * FROM SysVues Where TypeVue = 'LECRENT'"));
    }

    vb::Variant enSiecle(vb::DateVB d) { return DateSiecle(vb::Variant(d)); }
    vb::DateVB plusMois(const vb::Variant& d, int mois) { return vb::DateAdd(QStringLiteral("m"), mois, d); }
    vb::DateVB plusJours(const vb::Variant& d, int jours) { return vb::DateAdd(QStringLiteral("d"), jours, d); }

    const QString kLettresCompte = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÖÏÜËÄ0123456789");
    const QString kLettresRacine = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

    bool estChiffre(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

QString SqlListe(const QString& code)
{
    if (code == QLatin1String("LECRENT")) MajVuesPiecesComptables();
    if (programme().ServeurAutomation) {
        const auto serveur = requetesListesServeur().constFind(code);
        if (serveur != requetesListesServeur().constEnd()) return *serveur;
    }
    return requetesListes().value(code);
}

QString TableDeVue(const QString& table, const QString& champ, bool parTable)
{
    const QString c = champ.toUpper();
    const QString t = table.toUpper();
    if (c == QLatin1String("POSTEANA") || c == QLatin1String("POSTE")) return QStringLiteral("LPOSTANA");
    static const QStringList comptes { QStringLiteral("COMPTE"), QStringLiteral("COMPTETATT"), QStringLiteral("COMPTESOLD") };
    if (comptes.contains(c) || (c.size() == 5 && c.startsWith(QLatin1String("CMPT")) && c[4] >= u'1' && c[4] <= u'9'))
        return QStringLiteral("LPC");
    if (c == QLatin1String("JOURNAL") || c == QLatin1String("JOURNAUX")) return QStringLiteral("LJOURN");
    if (c == QLatin1String("DEVISE")) return QStringLiteral("LDEVISEENT");
    if (c == QLatin1String("CODEFAM")) {
        if (table == QLatin1String("POSTEANA")) return QStringLiteral("LFAMANA");
        if (table == QLatin1String("PLANCP")) return QStringLiteral("LFAMCLI");
    }
    if (c != QLatin1String("CODE") && !parTable) return {};
    static const QHash<QString, QString> parNomTable {
        { QStringLiteral("BUDGET"), QStringLiteral("LBUDGET") },
        { QStringLiteral("BUDGETLIG"), QStringLiteral("LBUDGET") },
        { QStringLiteral("COLLECTIF"), QStringLiteral("LCOL") },
        { QStringLiteral("DEVISEE"), QStringLiteral("LDEVISEENT") },
        { QStringLiteral("DEVISEL"), QStringLiteral("LDEVISEENT") },
        { QStringLiteral("ECRANA"), QStringLiteral("LPOSTANA") },
        { QStringLiteral("PLANANA"), QStringLiteral("LPOSTANA") },
        { QStringLiteral("POSTEANA"), QStringLiteral("LPOSTANA") },
        { QStringLiteral("FAMANA"), QStringLiteral("LFAMANA") },
        { QStringLiteral("FAMCLI"), QStringLiteral("LFAMCLI") },
        { QStringLiteral("FAMFOU"), QStringLiteral("LFAMFOU") },
        { QStringLiteral("JOURNAUX"), QStringLiteral("LJOURN") },
        { QStringLiteral("LIBAUTO"), QStringLiteral("LLIBAUTO") },
        { QStringLiteral("MODEREGLEMENT"), QStringLiteral("LMODREG") },
        { QStringLiteral("MODEREGLEMENTL"), QStringLiteral("LMODREG") },
        { QStringLiteral("PIECEA"), QStringLiteral("LPIECES") },
        { QStringLiteral("PIECEE"), QStringLiteral("LPIECES") },
        { QStringLiteral("PIECEL"), QStringLiteral("LPIECES") },
    };
    return parNomTable.value(t);
}

void SourcePeriodeActive(SourcePeriode* source)
{
    programme().SourcePeriodeActive = source;
}

bool DatesPeriode(QString& code, int& typePeriode, vb::Variant& debut, vb::Variant& fin, SourcePeriode* objet, bool rapport)
{
    if (!objet) objet = programme().SourcePeriodeActive;
    const DossierOuvert& d = dossier();
    auto fixe = [&](const vb::Variant& a, const vb::Variant& b) {
        debut = DateSiecle(a);
        fin = DateSiecle(b);
        return true;
    };
    if (code == QLatin1String("EXE")) return fixe(d.DateDebutExercices, d.DateFinExercices);
    if (code == QLatin1String("EXEN")) return fixe(d.DateDebutN, d.DateFinN);
    if (code == QLatin1String("EXEN1")) return fixe(d.DateDebutN1, d.DateFinN1);
    if (code == QLatin1String("EXENN1")) return fixe(d.DateDebutN, d.DateFinN1);
    if (code == QLatin1String("EXEP1")) {
        // Counted back from the day after each end, so that a year or a half ending on a
        // month's last day starts on the next month's first (30/06 gives 01/01, not 31/12).
        return fixe(enSiecle(plusMois(d.DateDebutN, -12)), enSiecle(plusJours(d.DateDebutN, -1)));
    }
    if (code == QLatin1String("SEM1")) return fixe(d.DateDebutN, enSiecle(plusJours(plusMois(d.DateDebutN, 6), -1)));
    if (code == QLatin1String("SEM2")) return fixe(enSiecle(plusMois(plusJours(d.DateFinN, 1), -6)), d.DateFinN);
    if (code == QLatin1String("SEM3")) return fixe(d.DateDebutN1, enSiecle(plusJours(plusMois(d.DateDebutN1, 6), -1)));
    if (code == QLatin1String("SEM4")) return fixe(enSiecle(plusMois(plusJours(d.DateFinN1, 1), -6)), d.DateFinN1);
    if (code == QLatin1String("REFAUTO")) {
        if (objet) {
            objet->GetPeriode(debut, fin);
            debut = DateSiecle(debut);
            fin = DateSiecle(fin);
        }
        return true;
    }
    bool resultat = true;
    if (rapport) {
        MsgBoite(QStringLiteral("!#Le type de période ") + code
                + QStringLiteral(" n'existe pas.@Les périodes prédéfinies sont :@") + CodesPeriodes
                + QStringLiteral(" ; soit respectivement@Exercice N-1, N, N+1, N et N+1, Exercice(s) en cours@1° "
                                 "semestre N, 2 ° semestre N, 1° semestre N+1 et 2° semestre N+1."),
            QStringLiteral("Erreur"));
        resultat = false;
    }
    code = QStringLiteral("J");
    typePeriode = 0;
    debut = vb::Variant(vb::Date());
    fin = vb::Variant(vb::Date());
    return resultat;
}

int NatureCompte(const QString& compte)
{
    if (compte.isEmpty()) return 0;
    const QChar c = compte.at(0);
    if (c == u'5') return 65;
    if (c == u'6' || c == u'7') return 2;
    if (c != u'4') return 64;
    if (compte.startsWith(QLatin1String("40"))) return 74;
    if (compte.startsWith(QLatin1String("41"))) return 70;
    if (compte.startsWith(QLatin1String("4452"))) return 96;
    if ((compte.startsWith(QLatin1String("4456")) || compte.startsWith(QLatin1String("4457")))
        && !compte.startsWith(QLatin1String("44567")))
        return 96;
    return 80;
}

bool ControleNumeroCompte(QString& compte)
{
    QString n = compte.trimmed();
    if (n.isEmpty()) return false;
    n = n.toUpper();
    n = QString(n + QString(9, u'0')).left(9);
    compte = n;
    if (!estChiffre(n.at(0)) || !estChiffre(n.at(1))) return false;
    for (int i = 2; i < 9; ++i)
        if (!kLettresCompte.contains(n.at(i))) return false;
    return true;
}

bool ControleRacines(QString& racines)
{
    racines = racines.trimmed();
    QString faute;
    for (const QString& brute : racines.split(u',')) {
        const QString racine = brute.trimmed();
        if (racine.size() > 9) {
            faute = QStringLiteral("Racine incorrecte ") + racine
                + QStringLiteral(".@Vous devez saisir la racine du compte@ sur 9 caractères maximum.");
            break;
        }
        for (int i = 0; i < racine.size() && faute.isEmpty(); ++i) {
            const QChar c = racine.at(i);
            bool permis = i < 2 ? estChiffre(c) : kLettresRacine.contains(c);
            if (!permis && i >= 2 && i == racine.size() - 1) permis = c == u'c' || c == u'd';
            if (permis) continue;
            faute = QStringLiteral("Racine incorrecte ") + racine + QStringLiteral(".@Caractère non autorisé : '") + c
                + QStringLiteral("'");
            if (i < 2) faute += QStringLiteral("@Les 2 premiers caractères de la@ racine doivent être numériques.");
        }
        if (!faute.isEmpty()) break;
    }
    if (faute.isEmpty()) return true;
    MsgBoite(QStringLiteral("!#") + faute, QStringLiteral("Erreur"));
    return false;
}

bool CompteDansRacines(QList<LigneRacines>& lignes, const QString& compte, const QString& comparaison)
{
    const QString texte = comparaison.isEmpty() ? compte : comparaison;
    for (LigneRacines& ligne : lignes) {
        if (ligne.marque != 0) continue;
        QString plusGrande;
        bool trouve = false;
        QString racine;
        bool incluse = true;
        auto termine = [&]() {
            const QString r = racine.trimmed();
            racine.clear();
            if (r.isEmpty()) return true;
            const bool correspond = vb::Like(compte, QString(r + u'*').left(9));
            if (!incluse) return !correspond;
            if (r > plusGrande) plusGrande = r;
            trouve = trouve || correspond;
            return true;
        };
        for (const QChar c : ligne.expression) {
            if (c == u'+' || c == u'-') {
                if (!termine()) return false;
                incluse = c == u'+';
            } else {
                racine += c;
            }
        }
        if (!termine()) return false;
        if (!plusGrande.isEmpty() && texte.left(plusGrande.size()) > plusGrande) ligne.marque = 1;
        if (trouve) return true;
    }
    return false;
}

QString CodeDeviseDuSymbole(const QString& symbole)
{
    if (symbole == QLatin1String("FRF")) return CodeFranc;
    if (symbole == QLatin1String("EUR")) return CodeEuro;
    const vb::Variant code = ValeurRequete(
        QStringLiteral("SELECT TOP 1 Code FROM DeviseE WHERE Symbole = ") + jetsql::sqlTexte(symbole) + QStringLiteral(" ORDER BY Code"));
    return code.isNull() ? dossier().MonnaieDossier : vb::CStr(code);
}

bool TableExiste(const QString& table)
{
    try {
        return base().DbDossier.tableDefs().contains(table);
    } catch (const vb::Erreur&) {
        return false;
    }
}

dao::Recordset OuvreTableSansVerrou(const QString& table)
{
    dao::Recordset rs = OuvreRecordsetTable(base().DbDossier, table, dao::dbOpenTable);
    rs.setLockEdits(false);
    return rs;
}

void CopieChamps(const dao::Recordset& source, dao::Recordset& destination)
{
    const dao::Fields champs = source.fields();
    for (int i = 0; i < champs.Count(); ++i) {
        try {
            const dao::Field f = champs(i);
            destination(f.Name()).setValue(f.Value());
        } catch (const vb::Erreur&) {
        }
    }
}

namespace {

    struct EmplacementPrioriteChampVue
    {
        PrioriteChampVue routine;
    };
    PrioriteChampVue& prioriteChampVue()
    {
        return processus().crochet<EmplacementPrioriteChampVue>().routine;
    }

    // The properties of the source field onto the new one: a missing one is created, then set;
    // those that cannot be written (the built-in ones) are skipped.
    void copieProprietes(const dao::Field& source, dao::Field& cible)
    {
        const dao::Properties props = source.properties();
        for (int i = 0; i < props.Count(); ++i) {
            try {
                const dao::Property p = props(i);
                if (p.Name().compare(QStringLiteral("Priorite"), Qt::CaseInsensitive) == 0) continue;
                dao::Properties dest = cible.properties();
                try {
                    dest(p.Name()).setValue(p.Value());
                } catch (const vb::Erreur& e) {
                    if (e.numero() != 3270) continue;
                    dest.Append(cible.CreateProperty(p.Name(), p.Type(), p.Value()));
                }
            } catch (const vb::Erreur&) {
            }
        }
    }

} // namespace

void installePrioriteChampVue(PrioriteChampVue routine)
{
    prioriteChampVue() = std::move(routine);
}

bool CopieStructureChamps(const dao::Database& source, dao::Database& destination, const QString& table,
    dao::TableDef& nouvelle, bool ajoute, const QStringList& champs)
{
    bool tableAjoutee = false;
    for (int i = 0; i < champs.size(); ++i) {
        const QString& nom = champs[i];
        if (ChampExiste(destination, table, nom)) continue;
        dao::Field cree;
        try {
            const dao::Field f = source.tableDefs()(table).fields()(nom);
            cree = nouvelle.CreateField(f.Name(), f.Type(), f.Size());
            cree.setAttributes(f.Attributes());
            cree.setDefaultValue(f.DefaultValue());
            cree.setRequired(f.Required());
            if (f.Type() == dao::dbText || f.Type() == dao::dbMemo) cree.setAllowZeroLength(f.AllowZeroLength());
            nouvelle.fields().Append(cree);
            if (ajoute && !tableAjoutee) {
                destination.tableDefs().Append(nouvelle);
                destination.tableDefs().Refresh();
                tableAjoutee = true;
            }
            cree = nouvelle.fields()(f.Name());
            copieProprietes(f, cree);
        } catch (const vb::Erreur&) {
            if (i > 0) throw;
            GereErreur(QStringLiteral("Copie de champ"));
            return false;
        }
        if (const PrioriteChampVue& routine = prioriteChampVue()) routine(destination, table, nom);
    }
    return true;
}

void RazVue(const QString& code)
{
    dao::Database& db = base().DbDossier;
    db.Execute(QStringLiteral("DELETE * FROM SysScroll WHERE SysScroll.TypeVue LIKE ")
            + jetsql::sqlTexte(jetsql::motifLitteral(code) + u'*'),
        dao::dbFailOnError);
    db.Execute(QStringLiteral("DELETE * FROM SysPositFiches"), dao::dbFailOnError);
}

vb::Variant FinDeMois(const vb::Variant& valeur)
{
    if (EstVide(valeur)) return {};
    vb::Variant premier;
    if (valeur.kind() == vb::Kind::Date) {
        const vb::DateVB d = vb::CDate(valeur);
        premier = vb::Variant(vb::DateSerial(vb::Year(d), vb::Month(d), 1));
    } else {
        premier = QString(QStringLiteral("01/") + vb::CStr(valeur).trimmed());
    }
    const vb::Variant debut = DateSiecle(premier);
    if (debut.isEmpty()) return {};
    return vb::Variant(plusJours(plusMois(debut, 1), -1));
}

void OrdonneDates(const QString& format, QString& debut, QString& fin)
{
    const QString f = format.toUpper();
    vb::Variant a;
    vb::Variant b;
    if (f.contains(QLatin1String("JMA"))) {
        a = DateSiecle(debut);
        b = DateSiecle(fin);
    } else if (f.contains(QLatin1String("MA"))) {
        a = DateSiecle(QString(QStringLiteral("01/") + debut));
        b = DateSiecle(QString(QStringLiteral("01/") + fin));
    } else {
        return;
    }
    if (a.isEmpty() || b.isEmpty()) return;
    if (vb::CDate(a) > vb::CDate(b)) std::swap(debut, fin);
}

ParametresListe ParametresListeCode(const QString& code)
{
    if (code == QLatin1String("LPC")) return { 10, QStringLiteral("PlanCp"), QStringLiteral("Comptes"), 9, 6205 };
    if (code == QLatin1String("LJOURN")) return { 9, QStringLiteral("Journaux"), QStringLiteral("Journaux"), 9, 10 };
    if (code == QLatin1String("LECR")) return { 9, QStringLiteral("Ecritures"), QStringLiteral("Ecritures"), 9, 6206 };
    return {};
}

double TauxEuroDefaut()
{
    return TauxEuro();
}

vb::Currency ConvertitMontantSaisie(
    double montant, const vb::Variant& date, const QString& source, const QString& cible, int decimales)
{
    return ConvertitMontant(montant, date, source, cible, decimales);
}

} // namespace core
