#include "vat/preparation.h"

#include "company/preferences.h"
#include "company/transaction.h"
#include "core/modbase.h"
#include "core/montantsigne.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/collation.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"
#include "platform/xml/document.h"
#include "vat/codes.h"
#include "vat/rubriques.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace vat {

namespace {

    bool prefOui(const char* code)
    {
        return company::GetPref(QString::fromLatin1(code)) == u"O";
    }

    // The date condition of the selections on a date field.
    QString conditionDate(const SelectionTVA& s, const QString& champ, bool anterieurs, bool avant)
    {
        if (anterieurs && avant) return champ + QStringLiteral(" < ") + jetsql::sqlDate(s.DateDebut);
        if (anterieurs) return champ + QStringLiteral(" <= ") + jetsql::sqlDate(s.DateFin);
        return champ + QStringLiteral(" BETWEEN ") + jetsql::sqlDate(s.DateDebut) + QStringLiteral(" AND ")
            + jetsql::sqlDate(s.DateFin);
    }

    QString et(const QStringList& conditions)
    {
        return conditions.join(QStringLiteral(" AND "));
    }

    // A selection on the entries: its select form, or the marking of the headers of its pieces.
    QString surEcritures(const SelectionTVA& s, const QString& colonnes, const QString& tables,
        const QString& conditions, bool miseAJour)
    {
        if (!miseAJour)
            return QStringLiteral("SELECT ") + colonnes + QStringLiteral(" FROM ") + tables
                + QStringLiteral(" WHERE ") + conditions;
        return QStringLiteral("UPDATE EcrEnt SET EcrEnt.DeclarationTVA = ")
            + jetsql::sqlTexte(s.ReferenceDeclaration)
            + QStringLiteral(" WHERE EcrEnt.Piece IN (SELECT Ecritures.Piece FROM ") + tables
            + QStringLiteral(" WHERE ") + conditions + QStringLiteral(") AND EcrEnt.DeclarationTVA = ''");
    }

    QString montant(const QString& expression, bool negatif)
    {
        return (negatif ? QStringLiteral("-") : QString()) + expression + QStringLiteral(" AS MontantTVA");
    }

    const QString kJournalHorsD = QStringLiteral("Journaux.Type <> 'D'");

    // The columns of the two selections on the VAT lines of the entries, with their VAT type.
    QString colonnesTVA(bool negatif, const char* typeTVA)
    {
        return QStringLiteral("Compte, Reference, ")
            + montant(core::SqlMontantSigne(QStringLiteral("Ecritures")), negatif)
            + QStringLiteral(
                ", Ecritures.Date AS DateTVA, Numero, 'Ecritures' AS Origine, LibManu AS Libelle, ")
            + QString::fromLatin1(typeTVA) + QStringLiteral(" AS TypeTVA");
    }
    // The joins of the selections on the entries.
    QStringList jointures()
    {
        return { QStringLiteral("Ecritures.Piece = EcrEnt.Piece"),
            QStringLiteral("Ecritures.Journal = Journaux.Code") };
    }

} // namespace

QString SqlEcrituresDebit(const SelectionTVA& s, bool negatif, bool miseAJour, bool anterieurs, bool avant)
{
    const QString colonnes = colonnesTVA(negatif, "IIF(Compte LIKE '4456*', 'D', 'C')");
    QStringList c = jointures();
    c << QStringLiteral("Ecritures.FlEnc = 0")
      << QStringLiteral(
             "((Ecritures.Compte LIKE '4456*' AND Ecritures.Compte NOT LIKE '44567*') OR Ecritures.Compte "
             "LIKE '4457*' OR Ecritures.Compte LIKE '4452*')");
    if (!prefOui("TVA1")) c << kJournalHorsD;
    c << QStringLiteral("EcrEnt.DeclarationTVA = ''")
      << conditionDate(s, QStringLiteral("Ecritures.Date"), anterieurs, avant);
    if (negatif && !s.Debits) c << QStringLiteral("0");
    return surEcritures(s, colonnes, QStringLiteral("Ecritures, EcrEnt, Journaux"), et(c), miseAJour);
}

QString SqlEcrituresEncaissement(
    const SelectionTVA& s, bool negatif, bool miseAJour, bool anterieurs, bool avant)
{
    const QString colonnes = colonnesTVA(negatif, "IIF(Compte LIKE '4457*', 'C', 'D')");
    QStringList c = jointures();
    c << QStringLiteral("Ecritures.FlEnc <> 0")
      << QStringLiteral(
             "((Ecritures.Compte LIKE '4456*' AND Ecritures.Compte NOT LIKE '44567*') OR Ecritures.Compte "
             "LIKE '4457*')")
      << QStringLiteral("(Journaux.Type = 'T' OR Journaux.Type = 'D')")
      << QStringLiteral("(SELECT count(*) FROM Ecritures as E2 WHERE Ecritures.Piece = E2.Piece "
                        "AND (E2.compte LIKE '4455*' OR E2.Compte LIKE '44567*')) = 0")
      << QStringLiteral("EcrEnt.DeclarationTVA = ''")
      << conditionDate(s, QStringLiteral("Ecritures.Date"), anterieurs, avant);
    if (negatif && !s.Encaissements) c << QStringLiteral("0");
    return surEcritures(s, colonnes, QStringLiteral("Ecritures, Journaux, EcrEnt"), et(c), miseAJour);
}

QString SqlRegistres(const SelectionTVA& s, bool negatif, bool miseAJour, bool anterieurs, bool avant)
{
    QStringList c;
    if (prefOui("TVAREG") && s.Registre)
        c << QStringLiteral("TVAEncaissement.DeclarationTVA = ''")
          << conditionDate(s, QStringLiteral("TVAEncaissement.DateTVA"), anterieurs, avant);
    else
        c << QStringLiteral("0");
    if (miseAJour)
        return QStringLiteral("UPDATE TVAEncaissement SET TVAEncaissement.DeclarationTVA = ")
            + jetsql::sqlTexte(s.ReferenceDeclaration) + QStringLiteral(" WHERE ") + et(c);
    return QStringLiteral("SELECT Compte, Reference, ") + montant(QStringLiteral("Montant"), negatif)
        + (s.EditionEcran ? QStringLiteral(", 0 AS Numero") : QStringLiteral(", NumeroEcriture"))
        + QStringLiteral(
            ", DateTVA, 'Registres' AS Origine, Libelle, IIF(Compte LIKE '4457*', 'C', 'D') AS TypeTVA "
            "FROM TVAEncaissement WHERE ")
        + et(c);
}

namespace {

    // The export and intra-community batches: the rubric line decides, whatever the account's
    // own VAT kind.
    bool parLaRubrique(const QString& categorie)
    {
        return categorie == u"4" || categorie == u"2";
    }

    // The roots of the category's rubric lines with their sides, by the rate type of the lines,
    // each group as one condition on the entry line (the roots read once, each a quoted
    // literal): a line met by several roots of one rate type is still one row. Empty when the
    // category has none.
    QList<QPair<QString, QString>> racinesDeLaCategorie(const QString& categorie)
    {
        QList<QPair<QString, QStringList>> parType;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral(
                "SELECT DISTINCT TypeTaux, Racine, Sens FROM LigneRubriqueTVA WHERE CategorieAV = ")
                + jetsql::sqlTexte(categorie),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString typeTaux = core::TexteOuVide(core::ValeurChamp(rs, 0));
            const QString racine = vb::CStr(core::ValeurChamp(rs, 1));
            const long sens = vb::CLng(core::ValeurChamp(rs, 2));
            QString condition = QStringLiteral("Ecritures.Compte LIKE ") + jetsql::sqlTexte(racine + u'*');
            if (sens != 0) condition += QStringLiteral(" AND Ecritures.Sens = ") + QString::number(sens);
            auto i = std::find_if(
                parType.begin(), parType.end(), [&](const auto& g) { return g.first == typeTaux; });
            if (i == parType.end()) i = parType.insert(parType.end(), { typeTaux, {} });
            i->second << QStringLiteral("(") + condition + u')';
        }
        core::FermeRecordset(rs);
        QList<QPair<QString, QString>> groupes;
        for (const auto& g : std::as_const(parType))
            groupes.append({ g.first, QStringLiteral("(") + g.second.join(QStringLiteral(" OR ")) + u')' });
        return groupes;
    }

    // The lines the export and intra-community batches take, which the French batch leaves:
    // each sale counts once.
    QString priseParUnLotDeRubrique()
    {
        return QStringLiteral(
            "(SELECT Count(*) FROM LigneRubriqueTVA AS L2 WHERE ((L2.CategorieAV = '4' AND "
            "(Ecritures.Compte LIKE '6*' OR Ecritures.Compte LIKE '7*')) OR (L2.CategorieAV = '2' AND "
            "Ecritures.Sens = -1 AND Ecritures.Compte LIKE '7*')) AND Ecritures.Compte LIKE L2.Racine & '*' "
            "AND IIF(L2.Sens = 0, -1, L2.Sens = Ecritures.Sens)) = 0");
    }

    // The French batch: the account's own VAT kind says the sale is made in France (an account
    // that says none is French).
    QString typeFrance()
    {
        return QStringLiteral("(PlanCP.TypeTVA = '0' OR PlanCP.TypeTVA = '' OR PlanCP.TypeTVA IS NULL)");
    }

    // What the turnover asks of an entry line besides its account.
    // `encaissements` false: no line of the company carries a VAT due on its encashment, so no
    // pièce is left out for it.
    QStringList conditionsChiffreAffaires(const SelectionTVA& s, bool anterieurs, bool encaissements = true)
    {
        // A pièce whose VAT is due on its encashment brings its base with that VAT (the register
        // or the payment's VAT line), in the period of the payment.
        QStringList c;
        if (encaissements)
            c << QStringLiteral(
                "Ecritures.Piece NOT IN (SELECT E3.Piece FROM Ecritures AS E3 WHERE E3.FlEnc <> 0)");
        if (!prefOui("TVA1")) c << kJournalHorsD;
        // With the earlier movements, the undeclared entries before the period join the period's.
        const QString periode = conditionDate(s, QStringLiteral("Ecritures.Date"), false, false);
        c << (anterieurs ? QStringLiteral("(") + periode + QStringLiteral(" OR (Ecritures.Date < ")
                    + jetsql::sqlDate(s.DateDebut) + QStringLiteral(" AND EcrEnt.DeclarationTVA = ''))")
                         : periode);
        return c;
    }

} // namespace

QString SqlChiffreAffaires(const SelectionTVA& s, const QString& categorie, bool negatif, bool miseAJour,
    bool anterieurs, bool ventesSeules)
{
    const QString cat = jetsql::sqlTexte(categorie);
    // One row per entry line and rate type of the rubric lines it meets (the French batch: its
    // account's rate type): the return library sorts it among the rubrics by the rubric lines,
    // so an entry line met by several lines of the category (line 01 and the base of line 08) is
    // counted once by each rubric, never twice by one.
    const auto colonnes = [&](const QString& typeTaux) -> QString {
        return QStringLiteral("Ecritures.Compte AS Compte, Ecritures.Reference AS Reference, ")
            + montant(core::SqlMontantSigne(QStringLiteral("Ecritures")), negatif)
            + QStringLiteral(
                ", Ecritures.Date AS DateTVA, Ecritures.Numero AS Numero, 'Ecritures' AS Origine, "
                "Ecritures.LibManu AS Libelle, "
                "IIF(Ecritures.Compte LIKE '7*', 'C', 'D') AS TypeTVA, ")
            + typeTaux + QStringLiteral(" AS TypeTaux, ") + cat + QStringLiteral(" AS CategorieAV");
    };
    QStringList c = jointures();
    if (ventesSeules)
        c << QStringLiteral("Ecritures.Sens = -1") << QStringLiteral("Ecritures.Compte LIKE '7*'");
    else
        c << QStringLiteral("(Ecritures.Compte LIKE '6*' Or Ecritures.Compte LIKE '7*')");
    c << conditionsChiffreAffaires(s, anterieurs);
    const QList<QPair<QString, QString>> groupes = racinesDeLaCategorie(categorie);
    if (!parLaRubrique(categorie)) {
        QStringList racines;
        for (const auto& g : groupes)
            racines << g.second;
        c << QStringLiteral("Ecritures.Compte = PlanCP.Compte") << typeFrance()
          << (racines.isEmpty() ? QStringLiteral("0")
                                : QStringLiteral("(") + racines.join(QStringLiteral(" OR ")) + u')')
          << priseParUnLotDeRubrique();
        return surEcritures(s, colonnes(QStringLiteral("PlanCP.TvaTypeTaux")),
            QStringLiteral("Ecritures, EcrEnt, Journaux, PlanCP"), et(c), miseAJour);
    }
    const QString tables = QStringLiteral("Ecritures, EcrEnt, Journaux");
    if (groupes.isEmpty())
        return surEcritures(
            s, colonnes(QStringLiteral("''")), tables, et(c) + QStringLiteral(" AND 0"), miseAJour);
    if (miseAJour) {
        QStringList racines;
        for (const auto& g : groupes)
            racines << g.second;
        return surEcritures(s, QString(), tables,
            et(c) + QStringLiteral(" AND (") + racines.join(QStringLiteral(" OR ")) + u')', miseAJour);
    }
    QStringList selections;
    for (const auto& g : groupes)
        selections << surEcritures(s, colonnes(jetsql::sqlTexte(g.first)), tables,
            et(c) + QStringLiteral(" AND ") + g.second, false);
    return selections.join(QStringLiteral(" UNION ALL "));
}

QString NombreXML(double nombre)
{
    if (nombre == 0) return QStringLiteral("0");
    return QString::number(nombre, 'f', QLocale::FloatingPointShortest);
}

QString DossierEchangeTVA()
{
    // One private folder per run, removed when the program ends: the exchange files never sit in
    // the program folder, which users share and may not write.
    static std::unique_ptr<QTemporaryDir> dossier;
    static QString parent;
    const QString tmp = win::cheminLinux(win::GetTempPath());
    if (!dossier || !dossier->isValid() || parent != tmp || !QFileInfo(dossier->path()).isDir()) {
        parent = tmp;
        QDir().mkpath(tmp);
        dossier = std::make_unique<QTemporaryDir>(QDir(tmp).filePath(QStringLiteral("VzTVA-XXXXXX")));
        if (!dossier->isValid())
            throw vb::Erreur(
                75, QStringLiteral("Impossible de créer le dossier des fichiers de TVA dans %1").arg(tmp));
    }
    return dossier->path();
}

QString FichierEchangeTVA(const QString& prefixe)
{
    const QString nom = win::GetTempFileName(DossierEchangeTVA() + u'/', prefixe);
    if (nom.isEmpty())
        throw vb::Erreur(
            vb::ErrAccesFichier, QStringLiteral("Impossible de créer un fichier temporaire de TVA"));
    return win::cheminLinux(nom);
}

SelectionTVA SelectionDe(const PreparationTVA& p)
{
    SelectionTVA s;
    s.DateDebut = p.Declaration.DateDebut;
    s.DateFin = p.Declaration.DateFin;
    s.ReferenceDeclaration = p.Declaration.ReferenceDeclaration;
    s.Debits = p.Debits;
    s.Encaissements = p.Encaissements;
    s.Registre = p.Registre;
    return s;
}

namespace {

    struct CompteTVA
    {
        double taux = 0;
        QString typeTaux;
        QString categorie;
    };

    QHash<QString, CompteTVA> comptesTVA()
    {
        QHash<QString, CompteTVA> comptes;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Compte, TxTVA, TvaTypeTaux, TypeTVA FROM PlanCP"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            comptes.insert(vb::CStr(core::ValeurChamp(rs, 0)),
                { core::Arrondi(core::ValNum(core::ValeurChamp(rs, 1)), 2),
                    vb::CStr(core::ValeurChamp(rs, 2)), vb::CStr(core::ValeurChamp(rs, 3)) });
        core::FermeRecordset(rs);
        return comptes;
    }

    QHash<QString, QStringList> racinesPlanTva()
    {
        QHash<QString, QStringList> racines;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Compte, Racine FROM PlanTva"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            racines[vb::CStr(core::ValeurChamp(rs, 0))] << vb::CStr(core::ValeurChamp(rs, 1));
        core::FermeRecordset(rs);
        return racines;
    }

    // An attribute value as XML text in ASCII: the markup characters escaped, everything beyond
    // ASCII as a character reference, whatever the file's encoding.
    QByteArray attributXml(const QString& valeur)
    {
        QByteArray x;
        for (const char32_t c : qorxml::TexteXmlPermis(valeur).toUcs4()) {
            switch (c) {
            case U'&': x += "&amp;"; break;
            case U'<': x += "&lt;"; break;
            case U'>': x += "&gt;"; break;
            case U'"': x += "&quot;"; break;
            default:
                if (c < 0x20 || c > 0x7E)
                    x += "&#" + QByteArray::number(static_cast<uint>(c)) + ';';
                else
                    x += static_cast<char>(c);
            }
        }
        return x;
    }

    // The LIGNE elements of the data file. A quarter gives hundreds of thousands of them, which
    // as a document tree would cost millions of nodes: they are written as XML text (the
    // attributes before the amount made once for each account, rate and category) and put into
    // the saved file, in place of its empty DONNEES element.
    class Lignes
    {
    public:
        void ajoute(const QString& compte, double taux, const QString& typeTaux, const QString& categorie, double montant)
        {
            m_texte += debut(compte, taux, typeTaux, categorie);
            m_texte += NombreXML(montant).toLatin1();
            m_texte += "\"/>";
        }

        // `fichier` was saved with an empty DONNEES element.
        void insere(const QString& fichier) const
        {
            QFile f(fichier);
            if (!f.open(QIODevice::ReadOnly))
                throw vb::Erreur(
                    vb::ErrAccesFichier, QStringLiteral("Impossible de relire le fichier %1").arg(fichier));
            QByteArray contenu = f.readAll();
            f.close();
            const QByteArray vide = "<DONNEES/>";
            const qsizetype i = contenu.indexOf(vide);
            if (i < 0)
                throw vb::Erreur(vb::ErrAppelIncorrect,
                    QStringLiteral("Le fichier %1 n'a pas d'élément DONNEES").arg(fichier));
            // The lines written where they go, without a copy of the whole file in memory.
            const QByteArray avant = contenu.left(i) + "<DONNEES>";
            const QByteArray apres = "</DONNEES>" + contenu.mid(i + vide.size());
            QSaveFile s(fichier);
            if (!s.open(QIODevice::WriteOnly) || s.write(avant) != avant.size()
                || s.write(m_texte) != m_texte.size() || s.write(apres) != apres.size() || !s.commit())
                throw vb::Erreur(
                    vb::ErrAccesFichier, QStringLiteral("Impossible d'écrire le fichier %1").arg(fichier));
        }

    private:
        struct Debut
        {
            double taux;
            QString typeTaux, categorie;
            QByteArray texte;
        };

        const QByteArray& debut(const QString& compte, double taux, const QString& typeTaux, const QString& categorie)
        {
            QList<Debut>& liste = m_parCompte[compte];
            for (const Debut& d : std::as_const(liste))
                if (d.taux == taux && d.typeTaux == typeTaux && d.categorie == categorie) return d.texte;
            liste.append({ taux, typeTaux, categorie,
                QByteArray("<LIGNE COMPTE=\"" + attributXml(compte) + "\" TAUXTVA=\"" + attributXml(NombreXML(taux))
                    + "\" TYPETAUX=\"" + attributXml(typeTaux) + "\" CATEGORIEAV=\"" + attributXml(categorie)
                    + "\" MONTANT=\"") });
            return liste.constLast().texte;
        }

        QByteArray m_texte;
        QHash<QString, QList<Debut>> m_parCompte;
    };

    QString texteDuChamp(const dao::Recordset& rs, const char* champ)
    {
        return core::TexteOuVide(core::ValeurChamp(rs, QString::fromLatin1(champ)));
    }

    QString listeSql(const QStringList& valeurs)
    {
        QStringList l;
        l.reserve(valeurs.size());
        for (const QString& v : valeurs)
            l << jetsql::sqlTexte(v);
        return l.join(u',');
    }

    // An account the turnover takes, with the side of its lines it takes: 0 either, 1 debits,
    // -1 credits.
    struct CompteChiffreAffaires
    {
        QString compte;
        long sens = 0;
        // The rate type written for it: the rubric lines' in the export and intra-community
        // batches, empty for the account's own in the French batch.
        QString typeTaux;
    };

    // The accounts of a category's turnover as SqlChiffreAffaires selects them, found among the
    // chart's (a root of the category, their classes, for the French batch their VAT kind) with
    // the sides their roots take, so that the walk over the period's lines meets a list of
    // accounts rather than the chart and the roots on each line; an account of the export or
    // intra-community batch once for each rate type of the rubric lines it meets.
    // `ventesSeules`: their credit lines only.
    QList<CompteChiffreAffaires> comptesChiffreAffaires(const QString& categorie, bool ventesSeules)
    {
        const bool rubrique = parLaRubrique(categorie);
        QStringList c { QStringLiteral("LigneRubriqueTVA.CategorieAV = ") + jetsql::sqlTexte(categorie),
            QStringLiteral("PlanCP.Compte LIKE LigneRubriqueTVA.Racine & '*'") };
        if (!rubrique) c << typeFrance();
        c << (ventesSeules ? QStringLiteral("PlanCP.Compte LIKE '7*'")
                           : QStringLiteral("(PlanCP.Compte LIKE '6*' Or PlanCP.Compte LIKE '7*')"));
        // Each account (and rate type) with the sides of its roots: 0 either, 1 debits, -1 credits.
        QHash<QString, QSet<long>> sens;
        QList<QPair<QString, QString>> ordre;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT DISTINCT PlanCP.Compte, LigneRubriqueTVA.Sens, LigneRubriqueTVA.TypeTaux "
                           "FROM PlanCP, LigneRubriqueTVA WHERE ")
                + et(c),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString compte = vb::CStr(core::ValeurChamp(rs, 0));
            const QString typeTaux = rubrique ? core::TexteOuVide(core::ValeurChamp(rs, 2)) : QString();
            const QString cle = compte + u'\n' + typeTaux;
            if (!sens.contains(cle)) ordre.append({ compte, typeTaux });
            sens[cle].insert(vb::CLng(core::ValeurChamp(rs, 1)));
        }
        core::FermeRecordset(rs);
        QList<CompteChiffreAffaires> comptes;
        for (const auto& [compte, typeTaux] : std::as_const(ordre)) {
            const QSet<long>& cotes = sens.value(compte + u'\n' + typeTaux);
            long cote = -1;
            if (cotes.contains(0) || (cotes.contains(1) && cotes.contains(-1)))
                cote = 0;
            else if (cotes.contains(1))
                cote = 1;
            if (ventesSeules) {
                if (cote == 1) continue;
                cote = -1;
            }
            comptes.append({ compte, cote, typeTaux });
        }
        return comptes;
    }

    // The condition on an entry line that takes those accounts on their sides; "0" for none.
    QString conditionComptes(const QList<CompteChiffreAffaires>& comptes,
        const QString& compteDansLaListe = QStringLiteral("Ecritures.Compte IN ("))
    {
        QStringList tous, debits, credits;
        for (const CompteChiffreAffaires& c : comptes)
            (c.sens == 0 ? tous : c.sens == 1 ? debits : credits) << c.compte;
        QStringList ou;
        if (!tous.isEmpty()) ou << compteDansLaListe + listeSql(tous) + u')';
        if (!debits.isEmpty())
            ou << QStringLiteral("(") + compteDansLaListe + listeSql(debits)
                    + QStringLiteral(") AND Ecritures.Sens = 1)");
        if (!credits.isEmpty())
            ou << QStringLiteral("(") + compteDansLaListe + listeSql(credits)
                    + QStringLiteral(") AND Ecritures.Sens = -1)");
        return ou.isEmpty() ? QStringLiteral("0")
                            : QStringLiteral("(") + ou.join(QStringLiteral(" OR ")) + u')';
    }

    // The turnover of a category's accounts summed by account and side by the data engine: what
    // replaces the walk's sums for a category holding an amount off the ten-thousandths.
    // `exclues`: the accounts (on their sides) whose lines an export or intra-community batch took.
    QString sqlChiffreAffairesParCompte(const SelectionTVA& s, const QList<CompteChiffreAffaires>& comptes,
        bool anterieurs, bool encaissements, const QList<CompteChiffreAffaires>& exclues = {})
    {
        QStringList l = jointures();
        l << conditionComptes(comptes) << conditionsChiffreAffaires(s, anterieurs, encaissements);
        if (!exclues.isEmpty()) l << QStringLiteral("NOT ") + conditionComptes(exclues);
        // The two sides of an account summed in one group rather than grouped apart: the lines
        // come by account from its index, and a group by account alone needs no sort of them.
        // Each side with its number of lines: one without any gives no row.
        const QString montant = core::SqlMontantSigne(QStringLiteral("Ecritures"));
        return QStringLiteral("SELECT Ecritures.Compte AS Compte, Sum(IIF(") + montant
            + QStringLiteral(" < 0, ") + montant + QStringLiteral(", Null)) AS Credits, Sum(IIF(") + montant
            + QStringLiteral(" < 0, Null, ") + montant + QStringLiteral(")) AS Debits, Sum(IIF(") + montant
            + QStringLiteral(" < 0, 1, 0)) AS NbCredits, Sum(IIF(") + montant
            + QStringLiteral(" < 0, 0, 1)) AS NbDebits FROM Ecritures, EcrEnt, Journaux WHERE ") + et(l)
            + QStringLiteral(" GROUP BY Ecritures.Compte");
    }

    // The chart's accounts that SqlEcrituresDebit takes lines of (an entry line on an account the
    // chart lacks gives nothing to the return).
    QStringList comptesTVADebit()
    {
        QStringList comptes;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral(
                "SELECT Compte FROM PlanCP WHERE (PlanCP.Compte LIKE '4456*' AND PlanCP.Compte NOT "
                "LIKE '44567*') OR PlanCP.Compte LIKE '4457*' OR PlanCP.Compte LIKE '4452*'"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            comptes << vb::CStr(core::ValeurChamp(rs, 0));
        core::FermeRecordset(rs);
        return comptes;
    }

    // One walk over the period's lines for the VAT on debits and the turnover of every category
    // together: the lines of SqlEcrituresDebit and those of SqlChiffreAffaires, told apart by
    // their account. Columns: Compte, the signed amount, Numero, Piece. Empty when neither has an
    // account.
    QString sqlDebitEtChiffreAffaires(const SelectionTVA& s, const QStringList& comptesTVA,
        const QList<CompteChiffreAffaires>& comptesCA, bool anterieurs, bool encaissements)
    {
        if (comptesTVA.isEmpty() && comptesCA.isEmpty()) return {};
        // The account compared as a text rather than as the column, which no index then serves:
        // the walk reads the lines in the order of the file, each page once, the headers of their
        // vouchers one after the other, rather than account after account from the index, which
        // reads the table's pages and the headers' again for each account.
        const QString compteDansLaListe = QStringLiteral("(Ecritures.Compte & '') IN (");
        QStringList debit { compteDansLaListe + listeSql(comptesTVA) + u')',
            QStringLiteral("Ecritures.FlEnc = 0"), QStringLiteral("EcrEnt.DeclarationTVA = ''") };
        QStringList chiffreAffaires { conditionComptes(comptesCA, compteDansLaListe) };
        if (encaissements)
            chiffreAffaires << QStringLiteral(
                "Ecritures.Piece NOT IN (SELECT E3.Piece FROM Ecritures AS E3 WHERE E3.FlEnc <> 0)");
        const QString periode = conditionDate(s, QStringLiteral("Ecritures.Date"), false, false);
        if (anterieurs)
            chiffreAffaires << QStringLiteral("(") + periode + QStringLiteral(" OR (Ecritures.Date < ")
                    + jetsql::sqlDate(s.DateDebut) + QStringLiteral(" AND EcrEnt.DeclarationTVA = ''))");
        QStringList c = jointures();
        if (!prefOui("TVA1")) c << kJournalHorsD;
        // Every line either takes lies in the dates of the debits' selection.
        c << conditionDate(s, QStringLiteral("Ecritures.Date"), anterieurs, false)
          << (comptesTVA.isEmpty() ? QStringLiteral("0") : QStringLiteral("(") + et(debit) + u')')
                + QStringLiteral(" OR (") + et(chiffreAffaires) + u')';
        c.last() = QStringLiteral("(") + c.last() + u')';
        return QStringLiteral("SELECT Ecritures.Compte, ")
            + core::SqlMontantSigne(QStringLiteral("Ecritures"))
            + QStringLiteral(
                ", Ecritures.Numero, Ecritures.Piece, Ecritures.Sens FROM Ecritures, EcrEnt, Journaux WHERE ")
            + et(c);
    }

    // The sums of one account's turnover lines on each side, as whole ten-thousandths (the grid
    // the data engine's Sum adds amounts on), with their number of lines.
    struct CumulChiffreAffaires
    {
        QString compte; // as the lines name it
        QString typeTaux; // the rubric lines' (export and intra-community batches)
        qint64 credits = 0, debits = 0;
        long nbCredits = 0, nbDebits = 0;
    };

    // `montant` on the ten-thousandths; false for an amount off them.
    bool dixMilliemes(double montant, qint64& valeur)
    {
        const double e = montant * 10000.0;
        const double r = std::nearbyint(e);
        if (std::fabs(e - r) > 1e-6 || std::fabs(r) >= 9.0e15) return false;
        valeur = static_cast<qint64>(r);
        return true;
    }

    // Whether any line of the company carries a VAT due on its encashment. Most companies have
    // none: their return then spares the encashment selection and the turnover's exclusion of
    // such pièces, each a walk over the lines that could only find nothing. The question stops
    // at the first such line.
    bool aDesLignesEncaissement()
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT TOP 1 Numero FROM Ecritures WHERE FlEnc <> 0"), dao::dbOpenSnapshot);
        const bool oui = !rs.Eof();
        core::FermeRecordset(rs);
        return oui;
    }

} // namespace

QString EcritDonneesTVA(const PreparationTVA& p)
{
    const SelectionTVA s = SelectionDe(p);
    if (p.Declaration.ReferenceDeclaration.isEmpty())
        throw vb::Erreur(vb::ErrAppelIncorrect, QStringLiteral("La déclaration de TVA n'a pas de référence"));
    // The declaration's header first, so that it exists before the library is called; the credit
    // carried read again.
    DeclarationCourante entete = p.Declaration;
    if (!GereEnteteTVA(entete, ActionEntete::Ecrit, entete.ReferenceDeclaration))
        throw vb::Erreur(3021, QStringLiteral("L'en-tête de la déclaration de TVA n'a pu être écrit"));
    const DeclarationCourante& d = entete;

    qorxml::Document doc;
    qorxml::Element racine = doc.CreateRoot(QStringLiteral("DONNEESTVA"));
    qorxml::Element params = racine.AppendChild(QStringLiteral("PARAMS"));
    params.SetAttribute(QStringLiteral("CREDITTVA"), MontantXML(d.CreditTVA));
    params.SetAttribute(QStringLiteral("DATEDEBUT"), DateXML(vb::Variant(d.DateDebut)));
    params.SetAttribute(QStringLiteral("DATEFIN"), DateXML(vb::Variant(d.DateFin)));
    params.SetAttribute(
        QStringLiteral("DEFINITIVE"), d.Definitive ? QStringLiteral("1") : QStringLiteral("0"));

    dao::Recordset ste
        = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT * FROM DefSte"), dao::dbOpenSnapshot);
    if (!ste.Eof()) {
        const TresorerieTVA& t = p.Tresorerie;
        qorxml::Element tr = params.AppendChild(QStringLiteral("TRESORERIE"));
        tr.SetAttribute(QStringLiteral("ADRESSE"), t.Adresse);
        tr.SetAttribute(QStringLiteral("ADRESSESUITE"), t.AdresseSuite);
        tr.SetAttribute(QStringLiteral("CPVILLE"), t.CodePostal + u' ' + t.Ville);
        tr.SetAttribute(QStringLiteral("NOM"), t.Nom);
        tr.SetAttribute(QStringLiteral("CDI"), t.Cdi);
        tr.SetAttribute(QStringLiteral("CLE"), t.Cle);
        tr.SetAttribute(QStringLiteral("CODESERVICE"), t.CodeService);
        tr.SetAttribute(QStringLiteral("NUMDOSSIER"), t.NumDossier);
        tr.SetAttribute(QStringLiteral("PERIODE"), QString());
        tr.SetAttribute(QStringLiteral("REGIME"), CodeRegimeTVA(p.Regime));
        tr.SetAttribute(QStringLiteral("RECETTE"), t.Recette);
        qorxml::Element tiers = params.AppendChild(QStringLiteral("TIERS"));
        tiers.SetAttribute(QStringLiteral("ADRESSE"), texteDuChamp(ste, "Adresse"));
        tiers.SetAttribute(QStringLiteral("ADRESSESUITE"), texteDuChamp(ste, "Suite"));
        tiers.SetAttribute(QStringLiteral("CPVILLE"), texteDuChamp(ste, "CpVille"));
        tiers.SetAttribute(QStringLiteral("INTRACOMMUNAUTAIRE"), texteDuChamp(ste, "NII"));
        tiers.SetAttribute(QStringLiteral("NOM"), texteDuChamp(ste, "Nom"));
        tiers.SetAttribute(QStringLiteral("APE"), texteDuChamp(ste, "APE"));
    }
    core::FermeRecordset(ste);

    racine.AppendChild(QStringLiteral("DONNEES"));
    Lignes lignes;
    const QHash<QString, CompteTVA> comptes = comptesTVA();
    const QHash<QString, QStringList> racines = racinesPlanTva();
    const QString reference = jetsql::sqlTexte(d.ReferenceDeclaration);
    // The turnover's account, found whatever the case its lines write it in.
    const auto compteDuPlan = [&](const QString& compte) {
        auto c = comptes.constFind(compte);
        for (auto i = comptes.cbegin(); c == comptes.cend() && i != comptes.cend(); ++i)
            if (i.key().compare(compte, Qt::CaseInsensitive) == 0) c = i;
        return c;
    };

    company::TransactionPoste transaction;
    if (!transaction.debutee()) throw vb::Erreur(3034, QStringLiteral("Transaction refusée"));
    // The movements this return takes are those it will mark once final.
    core::ExecuteSQL(QStringLiteral("DELETE * FROM MouvementsTVA WHERE Reference = ") + reference);

    const bool anterieurs = p.MouvementsAnterieurs;
    const bool encaissements = aDesLignesEncaissement();
    dao::Recordset garde = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("MouvementsTVA"));
    // A voucher is marked as a whole: one of its lines kept is enough. Tens of thousands of them
    // go through one prepared statement.
    QSet<long> piecesGardees;
    dao::QueryDef gardeLigne = core::base().DbDossier.CreateQueryDef(QString(),
        QStringLiteral(
            "PARAMETERS pNumero Long; INSERT INTO MouvementsTVA (Reference, Origine, Numero) VALUES (")
            + reference + QStringLiteral(", 'E', pNumero)"));
    const auto gardePiece = [&](long piece, long numero) {
        if (piecesGardees.contains(piece)) return;
        piecesGardees.insert(piece);
        gardeLigne.setParameter(QStringLiteral("pNumero"), vb::Variant(static_cast<int>(numero)));
        gardeLigne.Execute(dao::dbFailOnError);
    };
    // A VAT row of the entries or the register, written from its account.
    const auto ligneTVA = [&](const QString& compte, double m, bool encaissement) {
        const auto c = comptes.constFind(compte);
        if (c == comptes.cend()) return false;
        lignes.ajoute(compte, c->taux, c->typeTaux, c->categorie, m);
        if (compte.startsWith(QLatin1String("4452"))) {
            const double taux = c->taux == 0 ? 1 : c->taux;
            const double base = -core::Arrondi(m / taux * 100, 2);
            for (const QString& r : racines.value(compte))
                lignes.ajoute(QString(r + QStringLiteral("000000000")).left(9), c->taux, c->typeTaux,
                    c->categorie, base);
        } else if (encaissement && c->taux != 0 && compte.startsWith(QLatin1String("4457"))) {
            // VAT due on the encashment: the sale's base is declared with it, the part the
            // payment settles, on the side of the sale.
            const double base = core::Arrondi(m / c->taux * 100, 2);
            for (const QString& r : racines.value(compte))
                lignes.ajoute(QString(r + QStringLiteral("000000000")).left(9), c->taux, c->typeTaux,
                    c->categorie, base);
        }
        return true;
    };

    // The turnover by category, in the order of the data file, with the accounts each takes.
    const struct
    {
        const char* categorie;
        bool ventesSeules;
    } parRubrique[] = { { "0", false }, { "4", false }, { "2", true } };
    QList<CompteChiffreAffaires> comptesCA;
    // What each turnover account is taken by, by its name in capitals: the category (its index in
    // parRubrique), the side and the rate type.
    struct Prise
    {
        int genre;
        long sens;
        QString typeTaux;
    };
    QHash<QString, QList<Prise>> prisesDuCompte;
    // The accounts (on their sides) of the export and intra-community batches.
    QList<CompteChiffreAffaires> comptesParRubrique;
    QList<CompteChiffreAffaires> comptesDeLaCategorie[3];
    for (int i = 0; i < 3; ++i)
        for (const CompteChiffreAffaires& c : comptesChiffreAffaires(
                 QString::fromLatin1(parRubrique[i].categorie), parRubrique[i].ventesSeules)) {
            comptesCA << c;
            comptesDeLaCategorie[i] << c;
            if (i > 0) comptesParRubrique << c;
            prisesDuCompte[c.compte.toUpper()].append({ i, c.sens, c.typeTaux });
        }
    QSet<QString> comptesDebit;
    const QStringList tva = comptesTVADebit();
    for (const QString& c : tva)
        comptesDebit.insert(c.toUpper());
    // The turnover's sums by category, account and rate type; a category with an amount off the
    // ten-thousandths is summed by the data engine instead.
    QHash<QString, CumulChiffreAffaires> cumuls[3];
    bool horsGrille[3] = { false, false, false };
    // The vouchers the turnover took, with one of their lines.
    QHash<long, long> piecesChiffreAffaires;

    const QString sql = sqlDebitEtChiffreAffaires(s, tva, comptesCA, anterieurs, encaissements);
    if (!sql.isEmpty()) {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(sql, dao::dbOpenForwardOnly);
        const dao::Field champCompte = rs(0), champMontant = rs(1), champNumero = rs(2), champPiece = rs(3),
                         champSens = rs(4);
        // Lines that follow one another often share their account (a voucher's product lines): what
        // it is found to be is kept from one line to the next: VAT on debits, or the sums of the
        // turnover batches that take it.
        QString dernier;
        long pieceCA = std::numeric_limits<long>::min();
        bool premier = true, debit = false;
        struct Cumul
        {
            int genre;
            long sens;
            CumulChiffreAffaires* cumul;
        };
        QList<Cumul> prises;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString compte = vb::CStr(champCompte.Value());
            if (premier || compte != dernier) {
                premier = false;
                dernier = compte;
                const QString cle = compte.toUpper();
                debit = comptesDebit.contains(cle);
                prises.clear();
                if (!debit) {
                    const QList<Prise> p = prisesDuCompte.value(cle);
                    // Every sum made before any is pointed at: a hash that grows moves its items.
                    for (const Prise& x : p)
                        cumuls[x.genre][cle + u'\n' + x.typeTaux].compte = compte;
                    for (const Prise& x : p) {
                        CumulChiffreAffaires& c = cumuls[x.genre][cle + u'\n' + x.typeTaux];
                        c.typeTaux = x.typeTaux;
                        prises.append({ x.genre, x.sens, &c });
                    }
                }
            }
            const vb::Variant montant = champMontant.Value();
            const long numero = vb::CLng(champNumero.Value());
            const long piece = vb::CLng(champPiece.Value());
            if (debit) {
                if (ligneTVA(compte, core::ValNum(montant), false)) gardePiece(piece, numero);
                continue;
            }
            if (prises.isEmpty()) continue;
            // An amount missing counts as a debit line adding nothing, as the engine's Sum has it.
            const bool vide = core::EstVide(montant);
            const double m = vide ? 0 : core::ValNum(montant);
            qint64 dix = 0;
            const bool dansLaGrille = vide || dixMilliemes(m, dix);
            const long sens = vb::CLng(champSens.Value());
            // The export and intra-community batches first: a line one of them takes is not a
            // sale in France.
            bool prise = false;
            for (const bool parRubriqueSeule : { true, false }) {
                if (!parRubriqueSeule && prise) break;
                for (const Cumul& x : std::as_const(prises)) {
                    if ((x.genre > 0) != parRubriqueSeule || (x.sens != 0 && x.sens != sens)) continue;
                    prise = true;
                    if (!dansLaGrille) horsGrille[x.genre] = true;
                    if (m < 0) {
                        x.cumul->credits += dix;
                        ++x.cumul->nbCredits;
                    } else {
                        x.cumul->debits += dix;
                        ++x.cumul->nbDebits;
                    }
                }
            }
            // A voucher's lines follow one another in the file.
            if (prise && piece != pieceCA) {
                pieceCA = piece;
                piecesChiffreAffaires.insert(piece, numero);
            }
        }
        core::FermeRecordset(rs);
    }

    const struct
    {
        QString sql;
        bool registre; // register rows are kept by their own values, not by their payment line
    } parCompte[] = {
        { encaissements ? SqlEcrituresEncaissement(s, false, false, anterieurs) : QString(), false },
        { SqlRegistres(s, false, false, anterieurs), true },
    };
    for (const auto& lot : parCompte) {
        if (lot.sql.isEmpty()) continue;
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(lot.sql, dao::dbOpenForwardOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Columns by position: Compte, Reference, MontantTVA, then the entry number.
            const QString compte = vb::CStr(core::ValeurChamp(rs, 0));
            const double m = core::ValNum(core::ValeurChamp(rs, 2));
            if (!ligneTVA(compte, m, true)) continue;
            const long numero = vb::CLng(core::ValeurChamp(rs, lot.registre ? 3 : 4));
            garde.AddNew();
            garde(QStringLiteral("Reference")) = d.ReferenceDeclaration;
            garde(QStringLiteral("Origine")) = lot.registre ? QStringLiteral("R") : QStringLiteral("E");
            garde(QStringLiteral("Numero")) = static_cast<int>(numero);
            if (lot.registre) {
                garde(QStringLiteral("DateTVA")) = core::ValeurChamp(rs, QStringLiteral("DateTVA"));
                garde(QStringLiteral("Compte")) = compte;
                garde(QStringLiteral("Montant")) = m;
            }
            garde.Update();
        }
        core::FermeRecordset(rs);
    }
    // The vouchers the turnover alone took (an export, a sale without VAT) are marked with the
    // return as well, so that a later return taking the earlier movements leaves them.
    for (auto i = piecesChiffreAffaires.cbegin(); i != piecesChiffreAffaires.cend(); ++i)
        gardePiece(i.key(), i.value());
    gardeLigne.Close();
    core::FermeRecordset(garde);

    for (int i = 0; i < 3; ++i) {
        const QString categorie = QString::fromLatin1(parRubrique[i].categorie);
        // The library adds the amounts of one account, rate type and side whatever their number:
        // they reach it summed, with the account's rate type (in the export and intra-community
        // batches the rubric lines'), the accounts in the order of the engine's text.
        const auto typeTauxDe = [&](const QString& compte, const QString& typeTaux) {
            if (i > 0) return typeTaux;
            const auto c = compteDuPlan(compte);
            return c == comptes.cend() ? QString() : c->typeTaux;
        };
        if (horsGrille[i]) {
            QStringList types;
            for (const CompteChiffreAffaires& c : std::as_const(comptesDeLaCategorie[i]))
                if (!types.contains(c.typeTaux)) types << c.typeTaux;
            for (const QString& type : std::as_const(types)) {
                QList<CompteChiffreAffaires> deLaCategorie;
                for (const CompteChiffreAffaires& c : std::as_const(comptesDeLaCategorie[i]))
                    if (c.typeTaux == type) deLaCategorie << c;
                if (deLaCategorie.isEmpty()) continue;
                dao::Recordset rs = core::base().DbDossier.OpenRecordset(
                    sqlChiffreAffairesParCompte(s, deLaCategorie, anterieurs, encaissements,
                        i == 0 ? comptesParRubrique : QList<CompteChiffreAffaires> {}),
                    dao::dbOpenSnapshot);
                for (; !rs.Eof(); rs.MoveNext()) {
                    const QString compte = texteDuChamp(rs, "Compte");
                    // The credits before the debits, one row for each side the account has.
                    for (const char* cote : { "Credits", "Debits" }) {
                        const QString champ = QString::fromLatin1(cote);
                        if (core::ValNum(core::ValeurChamp(rs, QStringLiteral("Nb") + champ)) == 0) continue;
                        lignes.ajoute(compte, 0, typeTauxDe(compte, type), categorie,
                            core::ValNum(core::ValeurChamp(rs, champ)));
                    }
                }
                core::FermeRecordset(rs);
            }
            continue;
        }
        QList<CumulChiffreAffaires> tries = cumuls[i].values();
        std::sort(
            tries.begin(), tries.end(), [](const CumulChiffreAffaires& a, const CumulChiffreAffaires& b) {
                const int c = jetsql::compareJet(a.compte, b.compte);
                return c != 0 ? c < 0 : a.typeTaux < b.typeTaux;
            });
        for (const CumulChiffreAffaires& cumul : std::as_const(tries)) {
            const QString typeTaux = typeTauxDe(cumul.compte, cumul.typeTaux);
            if (cumul.nbCredits != 0)
                lignes.ajoute(
                    cumul.compte, 0, typeTaux, categorie, static_cast<double>(cumul.credits) / 10000.0);
            if (cumul.nbDebits != 0)
                lignes.ajoute(
                    cumul.compte, 0, typeTaux, categorie, static_cast<double>(cumul.debits) / 10000.0);
        }
    }

    const QString fichier = QDir(DossierEchangeTVA()).filePath(NomDonneesTVA);
    doc.Save(fichier);
    lignes.insere(fichier);
    if (!transaction.valide())
        throw vb::Erreur(3034, QStringLiteral("Les mouvements de la déclaration n'ont pu être enregistrés"));
    return fichier;
}

QString EcritRubriquesTVA()
{
    struct Racine
    {
        QString racine, typeTaux, categorie, sens;
        bool cumul;
    };
    struct Dependance
    {
        QString imprime, rubrique;
        long sens;
    };
    QHash<QString, QList<Racine>> lignes;
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT * FROM LigneRubriqueTVA"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            lignes[texteDuChamp(rs, "CodeRubrique")] << Racine { texteDuChamp(rs, "Racine"),
                texteDuChamp(rs, "TypeTaux"), texteDuChamp(rs, "CategorieAV"), texteDuChamp(rs, "Sens"),
                vb::CBool(core::ValeurChamp(rs, QStringLiteral("ModeCumul"))) };
        core::FermeRecordset(rs);
    }
    QHash<QString, QList<Dependance>> dependances;
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT * FROM DependanceRubrique"), dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            dependances[texteDuChamp(rs, "CodeImprime") + u'\n' + texteDuChamp(rs, "CodeRubrique")]
                << Dependance { texteDuChamp(rs, "CodeImprime_Parent"),
                       texteDuChamp(rs, "CodeRubrique_Parent"),
                       vb::CLng(core::ValeurChamp(rs, QStringLiteral("Sens"))) };
        core::FermeRecordset(rs);
    }

    qorxml::Document doc;
    qorxml::Element racine = doc.CreateRoot(QStringLiteral("RUBRIQUESTVA"));
    qorxml::Element imprime;
    QString imprimeCourant;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(
        QStringLiteral("SELECT * FROM EnteteRubrique ORDER BY CodeImprime, CodeRubrique"),
        dao::dbOpenSnapshot);
    for (bool premier = true; !rs.Eof(); rs.MoveNext(), premier = false) {
        const QString codeImprime = texteDuChamp(rs, "CodeImprime");
        const QString code = texteDuChamp(rs, "CodeRubrique");
        if (premier || codeImprime != imprimeCourant) {
            imprime = racine.AppendChild(QStringLiteral("IMPRIME"));
            imprime.SetAttribute(QStringLiteral("CODE"), codeImprime);
            imprimeCourant = codeImprime;
        }
        qorxml::Element r = imprime.AppendChild(QStringLiteral("RUBRIQUE"));
        r.SetAttribute(QStringLiteral("CODE"), code);
        r.SetAttribute(QStringLiteral("TYPE"), texteDuChamp(rs, "Type"));
        const long longueur = vb::CLng(core::ValNum(core::ValeurChamp(rs, QStringLiteral("Longueur"))));
        if (longueur != 0) r.SetAttribute(QStringLiteral("LONGUEUR"), QString::number(longueur));
        const QString condition = texteDuChamp(rs, "Condition");
        if (!condition.isEmpty()) r.SetAttribute(QStringLiteral("CONDITION"), condition);
        // The roots of a rubric of the annex are kept under its long identifier.
        for (const Racine& l : lignes.value(CleRacines(codeImprime, code))) {
            qorxml::Element e = r.AppendChild(QStringLiteral("LIGNE"));
            e.SetAttribute(QStringLiteral("COMPTE"), l.racine);
            e.SetAttribute(QStringLiteral("TYPETAUX"), l.typeTaux);
            e.SetAttribute(QStringLiteral("CATEGORIEAV"), l.categorie);
            e.SetAttribute(QStringLiteral("SENS"), l.sens);
            e.SetAttribute(QStringLiteral("TYPECUMUL"), l.cumul ? QStringLiteral("-1") : QStringLiteral("1"));
        }
        for (const Dependance& dep : dependances.value(codeImprime + u'\n' + code)) {
            qorxml::Element e = r.AppendChild(QStringLiteral("DEPENDANCE"));
            e.SetAttribute(QStringLiteral("CODEIMPRIME"), dep.imprime);
            e.SetAttribute(QStringLiteral("CODERUBRIQUE"), dep.rubrique);
            if (dep.sens < 0) e.SetAttribute(QStringLiteral("SENS"), QString::number(dep.sens));
        }
    }
    core::FermeRecordset(rs);
    const QString fichier = FichierEchangeTVA();
    doc.Save(fichier);
    return fichier;
}

} // namespace vat
