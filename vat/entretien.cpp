#include "vat/entretien.h"

#include "core/divers.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/journal.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "session/versions.h"
#include "vat/ecriture.h"
#include "vat/rubriques.h"

#include <QFileInfo>
#include <utility>

namespace vat {

namespace {

    constexpr qint32 kVersionMinimale = 60000;
    const QString kContexteParametrages = QStringLiteral("RTTVA - Erreur sur la mise à jour des paramétrages TVA");
    const QString kContexteRubriques = QStringLiteral("RTTVA - Erreur sur la mise à jour des rubriques TVA");
    const QString kLignes = QStringLiteral("LigneRubriqueTVA");
    const QString kModeCumul = QStringLiteral("ModeCumul");
    const QString kTypeVues = QStringLiteral("CONTTVA");
    void execute(const QString& sql)
    {
        core::base().DbDossier.Execute(sql, dao::dbFailOnError);
    }
    long compte(const QString& depuis)
    {
        return vb::CLng(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM ") + depuis));
    }

    // Rows of a master table, by column name, read before the company's transaction begins (the
    // master is only read, and never takes part in it).
    struct LignesMaitre
    {
        bool table = false;
        QStringList champs;
        QList<QList<vb::Variant>> lignes;
    };

    LignesMaitre litMaitre(dao::Database& maitre, const QString& table, const QString& condition = QString())
    {
        LignesMaitre l;
        if (!maitre.tableDefs().contains(table)) return l;
        l.table = true;
        dao::Recordset rs = maitre.OpenRecordset(
            QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ") + condition,
            dao::dbOpenSnapshot);
        const dao::Fields champs = rs.fields();
        for (int i = 0; i < champs.Count(); ++i) l.champs << champs(i).Name();
        for (; !rs.Eof(); rs.MoveNext()) {
            QList<vb::Variant> ligne;
            ligne.reserve(l.champs.size());
            for (int i = 0; i < l.champs.size(); ++i) ligne << rs(i).Value();
            l.lignes << ligne;
        }
        rs.Close();
        return l;
    }

    // The master's rows added to the company's table, each column into the company's column of the
    // same name (a column either side lacks is left out).
    void copieLignes(const QString& table, const LignesMaitre& source)
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(table, dao::dbOpenTable);
        const dao::Fields champs = rs.fields();
        QStringList presents;
        for (int i = 0; i < champs.Count(); ++i) presents << champs(i).Name().toLower();
        QList<QPair<int, QString>> communs;
        for (int i = 0; i < source.champs.size(); ++i)
            if (presents.contains(source.champs.at(i).toLower())) communs << qMakePair(i, source.champs.at(i));
        try {
            for (const QList<vb::Variant>& ligne : source.lignes) {
                rs.AddNew();
                for (const auto& [i, nom] : communs) rs(nom).setValue(ligne.at(i));
                rs.Update();
            }
        } catch (const vb::Erreur&) {
            rs.Close();
            throw;
        }
        rs.Close();
    }

    // What the master gives, read once.
    struct Maitre
    {
        bool ouverte = false;
        QList<QPair<QString, LignesMaitre>> rubriques;
        LignesMaitre vues;
        int typeModeCumul = dao::dbBoolean;
        int tailleModeCumul = 0;
    };

    Maitre litBaseMaitre(bool rubriques, bool vues)
    {
        Maitre m;
        const QString chemin = BaseMaitreTVA();
        if (!QFileInfo(chemin).isFile()) {
            core::EcritJournal(QStringLiteral("Mise à jour TVA : base maître introuvable (") + chemin + QStringLiteral(")"));
            return m;
        }
        dao::Database maitre = dao::DBEngine().OpenDatabase(chemin, false, true);
        try {
            if (rubriques)
                for (const char* t : { "DependanceRubrique", "EnteteRubrique", "LigneRubriqueTVA" })
                    m.rubriques << qMakePair(QString::fromLatin1(t), litMaitre(maitre, QString::fromLatin1(t)));
            if (vues) m.vues = litMaitre(maitre, QStringLiteral("SysContextes"), QStringLiteral("WHERE Type = 'CONTTVA'"));
            if (maitre.tableDefs().contains(kLignes)) {
                const dao::Fields champs = maitre.tableDefs()(kLignes).fields();
                for (int i = 0; i < champs.Count(); ++i)
                    if (champs(i).Name().compare(kModeCumul, Qt::CaseInsensitive) == 0) {
                        m.typeModeCumul = champs(i).Type();
                        m.tailleModeCumul = champs(i).Size();
                    }
            }
        } catch (const vb::Erreur&) {
            maitre.Close();
            throw;
        }
        maitre.Close();
        m.ouverte = true;
        return m;
    }

    bool tableVide(const QString& table)
    {
        return core::TableExiste(table) && compte(QStringLiteral("[") + table + QStringLiteral("]")) == 0;
    }

    bool vuesAbsentes()
    {
        return core::TableExiste(QStringLiteral("SysContextes"))
            && compte(QStringLiteral("SysContextes WHERE Type = 'CONTTVA'")) == 0;
    }

    // A step in a workstation transaction: the other workstations wait for its end, so what it
    // reads before it writes is what they committed. Its error is told under `contexte`.
    bool enTransaction(const QString& contexte, const std::function<void()>& travail)
    {
        return EcritEnTransaction(contexte, [&] {
            travail();
            return true;
        });
    }

    // The rubric tables left empty filled from the master.
    bool rubriquesLivrees(const Maitre& maitre)
    {
        return enTransaction(kContexteParametrages, [&] {
            for (const auto& [table, lignes] : maitre.rubriques)
                if (lignes.table && !lignes.lignes.isEmpty() && tableVide(table)) copieLignes(table, lignes);
        });
    }

    // The control edition's views.
    bool vuesControle(const Maitre& maitre)
    {
        if (!maitre.vues.table || maitre.vues.lignes.isEmpty()) return true;
        return enTransaction(kContexteRubriques, [&] {
            if (vuesAbsentes()) copieLignes(QStringLiteral("SysContextes"), maitre.vues);
        });
    }

    bool champModeCumul()
    {
        core::base().DbDossier.tableDefs().Refresh();
        return core::ChampExiste(core::base().DbDossier, kLignes, kModeCumul);
    }

    void ajouteModeCumul(const Maitre& maitre)
    {
        bool ajoute = false;
        if (!champModeCumul()) {
            core::AfficheStatut(QStringLiteral("Ajout du champ 'ModeCumul'..."));
            dao::TableDef table = core::base().DbDossier.tableDefs()(kLignes);
            dao::Field champ = core::ChampParDefaut(table, kModeCumul, maitre.typeModeCumul, maitre.tailleModeCumul);
            champ.setRequired(false);
            table.fields().Append(champ);
            ajoute = true;
        }
        if (ajoute || compte(kLignes + QStringLiteral(" WHERE ModeCumul IS NULL")) > 0) {
            execute(ajoute ? QStringLiteral("UPDATE LigneRubriqueTVA SET ModeCumul = FALSE")
                           : QStringLiteral("UPDATE LigneRubriqueTVA SET ModeCumul = FALSE WHERE ModeCumul IS NULL"));
            // The roots window's saved place and grid layouts knew no such column.
            if (core::TableExiste(QStringLiteral("SysPositFiches")))
                execute(QStringLiteral("DELETE * FROM SysPositFiches WHERE Fiche = 'frmParamRubTVARacine'"));
            if (core::TableExiste(QStringLiteral("SysScroll")))
                execute(QStringLiteral("DELETE * FROM SysScroll WHERE TypeVue LIKE 'RUBTVA*'"));
        }
    }

    // The cumulation mode. A field the structure completion added before has no value in the
    // existing rows: they get False, as the field's addition here gives them.
    bool modeCumul(const Maitre& maitre)
    {
        if (!core::TableExiste(kLignes)) return true;
        if (champModeCumul() && compte(kLignes + QStringLiteral(" WHERE ModeCumul IS NULL")) == 0) return true;
        const bool fait = enTransaction(kContexteRubriques, [&] { ajouteModeCumul(maitre); });
        core::AfficheStatut(QString());
        return fait;
    }

    // A line of either direction becomes a line adding the debits (Sens 1) and a copy subtracting
    // the credits (Sens -1), every other column copied by name.
    bool lignesDeuxSens()
    {
        if (!core::TableExiste(kLignes) || compte(kLignes + QStringLiteral(" WHERE Sens = 0")) == 0) return true;
        return enTransaction(kContexteRubriques, [] {
            if (compte(kLignes + QStringLiteral(" WHERE Sens = 0")) == 0) return;
            QStringList cibles, valeurs;
            const dao::Fields champs = core::base().DbDossier.tableDefs()(kLignes).fields();
            for (int i = 0; i < champs.Count(); ++i) {
                const QString nom = champs(i).Name();
                cibles << QStringLiteral("[") + nom + QStringLiteral("]");
                if (nom.compare(QStringLiteral("Sens"), Qt::CaseInsensitive) == 0)
                    valeurs << QStringLiteral("-1");
                else if (nom.compare(kModeCumul, Qt::CaseInsensitive) == 0)
                    valeurs << QStringLiteral("True");
                else
                    valeurs << QStringLiteral("[") + nom + QStringLiteral("]");
            }
            execute(QStringLiteral("INSERT INTO LigneRubriqueTVA (") + cibles.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ")
                + valeurs.join(QStringLiteral(", ")) + QStringLiteral(" FROM LigneRubriqueTVA WHERE Sens = 0"));
            execute(QStringLiteral("UPDATE LigneRubriqueTVA SET Sens = 1 WHERE Sens = 0"));
        });
    }

    // Once per company, the supplier credit notes subtracted in HB and HA; the key written once
    // the step committed.
    bool avoirsFournisseurs()
    {
        if (!core::LitIniAux(SectionEntretienTVA, CleAvoirsFournisseurs).trimmed().isEmpty()) return true;
        if (!core::TableExiste(kLignes) || !core::TableExiste(QStringLiteral("EnteteRubrique"))) return true;
        const bool fait = enTransaction(kContexteRubriques, [] {
            if (compte(QStringLiteral("EnteteRubrique WHERE CodeRubrique = 'GG' AND Visible = False")) > 0)
                execute(QStringLiteral("UPDATE EnteteRubrique SET Visible = TRUE WHERE CodeRubrique = 'GG'"));
            for (const auto& [rubrique, racine] :
                { std::pair { "HB", "44566" }, std::pair { "HA", "44562" } }) {
                const QString r = QString::fromLatin1(rubrique), x = QString::fromLatin1(racine);
                if (compte(QStringLiteral("LigneRubriqueTVA WHERE CodeRubrique = '%1' AND Racine = '%2' AND TypeTaux = 9 AND "
                                          "CategorieAV = '9' AND Sens <> 0 AND ModeCumul <> 0")
                               .arg(r, x))
                    == 0)
                    execute(QStringLiteral("INSERT INTO LigneRubriqueTVA (CodeRubrique, Racine, TypeTaux, CategorieAV, Sens, "
                                           "ModeCumul) VALUES ('%1', '%2', 9, '9', -1, True)")
                                .arg(r, x));
            }
        });
        if (fait) core::EcritIniAux(SectionEntretienTVA, CleAvoirsFournisseurs, QStringLiteral("FAIT"));
        return fait;
    }

    // The renamed rubrics, in the rubric tables and the recorded declarations.
    bool renommages()
    {
        const QList<QPair<QString, QString>> renommages {
            { QStringLiteral("JD"), QStringLiteral("CodeRubrique = 'X2'") },
            { QStringLiteral("JE"), QStringLiteral("CodeRubrique = 'HC' AND CodeImprime = 'CA3A'") },
        };
        QStringList tables;
        for (const char* t : { "EnteteRubrique", "DependanceRubrique", "LigneTVA" })
            if (core::TableExiste(QString::fromLatin1(t))) tables << QString::fromLatin1(t);
        const auto aRenommer = [&] {
            for (const QString& t : tables)
                for (const auto& r : renommages)
                    if (compte(t + QStringLiteral(" WHERE ") + r.second) > 0) return true;
            return false;
        };
        if (!aRenommer()) return true;
        return enTransaction(kContexteRubriques, [&] {
            for (const QString& t : tables)
                for (const auto& [code, condition] : renommages)
                    execute(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET CodeRubrique = '") + code
                        + QStringLiteral("' WHERE ") + condition);
        });
    }

    bool etape(const QString& contexte, const std::function<void()>& travail);

    // Once per company, the roots of the delivered set that the previous delivery lacked (the
    // sales of line 01 and of the bases, the exports, the intra-community deliveries...), for the
    // rubrics that still hold the previous delivery's roots, and the chart's VAT kinds they sort
    // by; the key written once the step committed. The delivered set is the content file beside
    // the program; without it, the step waits.
    bool racinesLivrees()
    {
        const QString fait = core::LitIniAux(SectionEntretienTVA, CleRacinesLivrees).trimmed();
        if (fait == RacinesLivreesFaites) return true;
        if (!core::TableExiste(kLignes) || !core::TableExiste(QStringLiteral("PlanTva"))) return true;
        const QString fichier = FichierRacinesLivrees();
        if (!QFileInfo(fichier).isFile()) return true;
        ContenuRubriques contenu;
        if (!etape(kContexteRubriques, [&] { contenu = LitContenuRubriques(fichier); })) return false;
        if (contenu.racines.isEmpty()) return true;
        const bool reussi = enTransaction(kContexteRubriques,
            [&] { MetAJourRacinesLivrees(core::base().DbDossier, contenu, fait.isEmpty()); });
        if (reussi) core::EcritIniAux(SectionEntretienTVA, CleRacinesLivrees, RacinesLivreesFaites);
        return reussi;
    }

    // Work outside a transaction under the central error handler: false when it failed.
    bool etape(const QString& contexte, const std::function<void()>& travail)
    {
        try {
            travail();
            return true;
        } catch (const vb::Erreur& e) {
            core::AfficheStatut(QString());
            core::GereErreur(contexte, e.numero(), e.description());
            return false;
        }
    }

} // namespace

QString FichierRacinesLivrees()
{
    return win::cheminLinux(core::programme().RepProgramme + QStringLiteral("\\") + FichierRubriquesLivrees);
}

QString BaseMaitreTVA()
{
    return win::cheminLinux(core::programme().RepDonnees + core::schema::BaseDossier);
}

bool MiseAJourRubriquesTVA()
{
    if (core::base().DbDossier.isNothing()
        || session::VersionSte(core::dossier().CodeDossier) < kVersionMinimale)
        return true;
    // The master is read only when the company lacks what it gives.
    bool rubriques = false;
    for (const char* t : { "DependanceRubrique", "EnteteRubrique", "LigneRubriqueTVA" })
        rubriques = rubriques || tableVide(QString::fromLatin1(t));
    const bool vues = vuesAbsentes();
    const bool champ = core::TableExiste(kLignes) && !champModeCumul();
    Maitre maitre;
    const bool lue = !(rubriques || vues || champ) || etape(kContexteParametrages, [&] { maitre = litBaseMaitre(rubriques, vues); });
    // The cumulation mode comes before the delivered lines, so that they keep theirs.
    if (!modeCumul(maitre)) return false;
    // The delivered settings trap their own error: the later steps still run.
    bool livrees = true;
    if (lue && maitre.ouverte) {
        livrees = rubriquesLivrees(maitre);
        if (!vuesControle(maitre)) return false;
    }
    return lignesDeuxSens() && avoirsFournisseurs() && renommages() && racinesLivrees() && livrees;
}

void installeEntretien()
{
    session::installeOuvertureTVA([] { MiseAJourRubriquesTVA(); });
}

} // namespace vat
