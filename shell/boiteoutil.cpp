#include "shell/boiteoutil.h"

#include "print/impression.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/schema.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "dialogs/saisie.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "session/commandes.h"
#include "session/editions.h"
#include "session/schema_session.h"
#include "session/versions.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

    ServicesBoiteOutil g_defaut;

    const QString kTitreExport = QStringLiteral("Export de paramétrage");
    const QString kTitreImport = QStringLiteral("Import de paramétrage(s)");
    const QString kOuiNon = QStringLiteral("+&Oui;-&Non");

    // The tables of a library: the sets, who wrote them, their descriptions.
    core::schema::Base structureBibliotheque()
    {
        using namespace core::schema;
        Registre r;
        session::declareStructureVoisins(r);
        Base b;
        b.fichier = QStringLiteral("bibliotheque");
        b.tables << *r.table(BaseEditions, QStringLiteral("Param"));
        Table init(QStringLiteral("Init"), QStringLiteral("shell"));
        init.champs = { texte(QStringLiteral("Version"), 20).videPermis(), texte(QStringLiteral("Logiciel"), 50).videPermis() };
        b.tables << init;
        Table descriptifs(QStringLiteral("Descriptifs"), QStringLiteral("shell"));
        descriptifs.champs = { champ(QStringLiteral("NumParam"), dao::dbInteger),
            champ(QStringLiteral("Descriptif"), dao::dbMemo).videPermis() };
        b.tables << descriptifs;
        return b;
    }

    vb::Variant premiere(dao::Database& db, const QString& sql)
    {
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        const vb::Variant v = rs.Eof() ? vb::Variant(vb::Null) : rs.fields()(0).Value();
        rs.Close();
        return v;
    }

    QString versionBibliotheque(dao::Database& db, QString& logiciel)
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Version, Logiciel FROM Init"), dao::dbOpenSnapshot);
        if (rs.Eof()) {
            rs.Close();
            return QString();
        }
        const QString version = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Version")));
        logiciel = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Logiciel")));
        rs.Close();
        return version.isEmpty() ? QStringLiteral("0") : version;
    }

    // A library of a newer program may hold what this one cannot run.
    bool versionCompatible(const QString& version)
    {
        return session::ValeurVersion(version) <= session::ValeurVersion(BoiteOutil::VersionBibliotheque());
    }

    struct Ensemble
    {
        int numero = 0;
        QString nom;
        QList<QPair<QString, vb::Variant>> valeurs;
        QString descriptif;
    };

    QList<Ensemble> lit(dao::Database& db, const QString& condition)
    {
        QList<Ensemble> t;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Param WHERE TypParam = ") + jetsql::sqlTexte(TypeBoiteOutil)
                + condition + QStringLiteral(" ORDER BY NumParam"),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            Ensemble e;
            e.numero = vb::CInt(core::ValeurChamp(rs, QStringLiteral("NumParam")));
            e.nom = vb::CStr(core::ValeurChamp(rs, QStringLiteral("NomParam")));
            for (int i = 0; i < rs.fields().Count(); ++i)
                e.valeurs.append({ rs.fields()(i).Name(), rs.fields()(i).Value() });
            t << e;
            rs.MoveNext();
        }
        rs.Close();
        return t;
    }

    void ecritEnsemble(dao::Database& db, const Ensemble& e, int numero)
    {
        dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
        rs.setLockEdits(false);
        if (core::ChercheCle(rs, QStringLiteral("="), { TypeBoiteOutil, numero })) rs.Edit();
        else rs.AddNew();
        for (const auto& [nom, v] : e.valeurs)
            if (rs.fields().contains(nom)) rs(nom).setValue(v);
        rs(QStringLiteral("TypParam")).setValue(TypeBoiteOutil);
        rs(QStringLiteral("NumParam")).setValue(numero);
        const int statut = core::MajEnregistrement(rs, true);
        core::FermeRecordset(rs);
        if (statut != core::StatutOk) vb::leveErreur(3197);
    }

    // A set whose name the company (or an earlier set of the same library) already has is
    // named anew by the user through "Enregistrer sous..."; false when he gives up.
    bool nommeEnsembles(QList<Ensemble>& ensembles, QStringList pris)
    {
        for (Ensemble& e : ensembles) {
            const auto prisDeja = [&pris](const QString& nom) {
                return std::any_of(pris.cbegin(), pris.cend(),
                    [&nom](const QString& p) { return p.trimmed().compare(nom.trimmed(), Qt::CaseInsensitive) == 0; });
            };
            while (prisDeja(e.nom)) {
                dialogs::DemandeSaisie d;
                d.legende = QStringLiteral("Enregistrer sous...");
                d.libelle = QStringLiteral("Nom du paramétrage");
                d.texte = QStringLiteral("\"Nouveau Paramétrage\"");
                if (!core::ecran().OuvreFenetre(d, core::OuvertureModale) || !d.valide) return false;
                QString nom = d.texte.trimmed();
                if (nom.size() >= 2 && nom.startsWith(u'"') && nom.endsWith(u'"')) nom = nom.mid(1, nom.size() - 2).trimmed();
                if (nom.isEmpty() || prisDeja(nom)) {
                    core::MsgBoite(QStringLiteral("!#Impossible d'utiliser ce nom..."), QStringLiteral("Erreur"));
                    continue;
                }
                e.nom = nom;
                for (auto& [champ, v] : e.valeurs)
                    if (champ.compare(QLatin1String("NomParam"), Qt::CaseInsensitive) == 0) v = vb::Variant(nom);
            }
            pris.append(e.nom);
        }
        return true;
    }

    void ecritDescriptif(dao::Database& db, const QString& table, int numero, const QString& texte)
    {
        db.Execute(QStringLiteral("DELETE * FROM ") + table + QStringLiteral(" WHERE NumParam = ") + QString::number(numero),
            dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (NumParam, Descriptif) VALUES (")
                + QString::number(numero) + QStringLiteral(", ") + jetsql::sqlTexte(texte) + u')',
            dao::dbFailOnError);
    }

    void probleme(const QString& texte)
    {
        core::MsgBoite(QStringLiteral("!#Problème durant l'Import/Export (") + texte + u')',
            QStringLiteral("Import/Export de paramétrage"));
    }

} // namespace

bool ServicesBoiteOutil::ImprimeEdition(const QString& type, const QString& titre, int numero, const QString& sortie)
{
    print::TravailImpression travail;
    travail.TypeEdition = type;
    travail.NumEdition = numero;
    travail.Titre = titre;
    travail.ModeSortie = sortie;
    return print::moteurImpression().ImprimeEdition(travail);
}

ServicesBoiteOutil& servicesBoiteOutil()
{
    ServicesBoiteOutil* services = core::processus().service<ServicesBoiteOutil>();
    return services ? *services : g_defaut;
}

void installeServicesBoiteOutil(ServicesBoiteOutil* services)
{
    core::processus().enregistre<ServicesBoiteOutil>(services);
}

bool MotPasseOutilsDefini()
{
    return !core::programme().MotPasseOutils.isEmpty();
}

bool MotPasseOutilsCorrect(const QString& saisi)
{
    if (!MotPasseOutilsDefini()) return false;
    return saisi == core::programme().MotPasseOutils;
}

QList<ProcedureOutil> BoiteOutil::Liste() const
{
    session::OuvreParamEdition();
    QList<ProcedureOutil> t;
    int k = 0;
    for (const Ensemble& e : lit(core::base().DbParam, QString()))
        t << ProcedureOutil { e.numero, e.nom, QStringLiteral(" %1. %2").arg(++k).arg(e.nom) };
    return t;
}

QString BoiteOutil::Descriptif(int numero) const
{
    const vb::Variant d = core::ValeurRequete(
        QStringLiteral("SELECT Descriptif FROM sysTools WHERE NumParam = ") + QString::number(numero));
    const QString texte = d.isNull() ? QString() : vb::CStr(d);
    return texte.isEmpty() ? QStringLiteral("Aucun descriptif de disponible.") : texte;
}

bool BoiteOutil::Execute(const QList<ProcedureOutil>& liste, int selection, const QString& sortie)
{
    QString refus;
    if (liste.isEmpty())
        refus = QStringLiteral("!#Veuillez paramètrer un paramétrage,@(Option utilitaire/paramètrage).");
    else if (selection < 0 || selection >= liste.size())
        refus = QStringLiteral("!Veuillez sélectionner un paramètrage,@dans la liste des paramètrages.");
    else if (!session::ExisteParametrageEdition(TypeBoiteOutil, liste.at(selection).numero))
        refus = QStringLiteral("!#Le numéro de paramétrage n'existe pas.");
    if (!refus.isEmpty()) {
        core::MsgBoite(refus, QStringLiteral("Validation"));
        return false;
    }
    core::SablierEcran sablier;
    return servicesBoiteOutil().ImprimeEdition(
        TypeBoiteOutil, QStringLiteral("Boite à outils"), liste.at(selection).numero, sortie.left(1));
}

bool BoiteOutil::Supprime(const ProcedureOutil& p)
{
    const int r = core::MsgBoite(QStringLiteral("!#Confirmez la suppression du@paramétrage \"") + p.nom + QStringLiteral("\"."),
        QStringLiteral("Suppression"), QStringLiteral("&Oui;+-&Non"));
    if (r != 1) return false;
    session::OuvreParamEdition();
    dao::Recordset& rs = core::base().RsParam;
    if (core::ChercheCle(rs, QStringLiteral("="), { TypeBoiteOutil, p.numero }) && core::SupprimeEnregistrement(rs) != core::StatutOk)
        return false;
    core::ExecuteSQL(QStringLiteral("DELETE * FROM sysTools WHERE NumParam = ") + QString::number(p.numero));
    return true;
}

bool BoiteOutil::RefuseExtension(const QString& fichier, bool& recommencer)
{
    recommencer = false;
    if (QFileInfo(fichier).suffix().compare(ExtensionBibliotheque, Qt::CaseInsensitive) == 0) return false;
    recommencer = core::MsgBoite(QStringLiteral("!#La bibliothèque de paramétrage(s) doit être de type@") + ExtensionBibliotheque
                          + QStringLiteral(" ! Renouveler la sélection ?"),
                      QStringLiteral("Sélection Bibliothèque Import/Export"), QStringLiteral("+&Oui;-&Non"))
        == 1;
    return true;
}

QString BoiteOutil::VersionBibliotheque()
{
    const qint32 v = session::VersionParam(QString());
    return QString::number(v);
}

QString BoiteOutil::LogicielBibliotheque()
{
    return core::programme().NomApplication;
}

bool BoiteOutil::Exporte(int numero, const QString& fichier)
{
    try {
        session::OuvreParamEdition();
        const QList<Ensemble> ensembles = lit(core::base().DbParam, QStringLiteral(" AND NumParam = ") + QString::number(numero));
        if (ensembles.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Le paramétrage courant a été supprimé !@Impossible d'effectuer l'export."), kTitreExport);
            return false;
        }
        Ensemble e = ensembles.first();
        const vb::Variant d = core::ValeurRequete(QStringLiteral("SELECT Descriptif FROM sysTools WHERE NumParam = ") + QString::number(numero));
        e.descriptif = d.isNull() ? QString() : vb::CStr(d);

        const QString local = win::cheminLinux(fichier);
        bool nouvelle = !QFileInfo::exists(local);
        if (!nouvelle
            && core::MsgBoite(QStringLiteral("i#Ce fichier existe déjà. Voulez-vous l'ecraser?"), kTitreExport, kOuiNon) == 1) {
            QFile::remove(local);
            nouvelle = true;
        }
        if (nouvelle) core::schema::CreeBase(fichier, structureBibliotheque());
        dao::Database bib = dao::DBEngine().OpenDatabase(fichier);
        if (!nouvelle) {
            QString logiciel;
            const QString version = versionBibliotheque(bib, logiciel);
            QString refus;
            if (!versionCompatible(version))
                refus = QStringLiteral("!#La bibliothèque sélectionnée comprend des versions@ de paramétrages non compatibles "
                                       "!@Impossible d'effectuer l'export.");
            else if (!logiciel.isEmpty() && logiciel != LogicielBibliotheque())
                refus = QStringLiteral("!#La bibliothèque sélectionnée comprend des  paramétrages@d'un autre logiciel "
                                       "!@Impossible d'effectuer l'export.");
            else if (!vb::Variant(premiere(bib, QStringLiteral("SELECT NumParam FROM Param WHERE TypParam = ")
                                                    + jetsql::sqlTexte(TypeBoiteOutil) + QStringLiteral(" AND NumParam = ")
                                                    + QString::number(numero)))
                            .isNull()
                && core::MsgBoite(QStringLiteral("!#Ce paramétrage existe déjà !@Écraser ?"), kTitreExport, kOuiNon) != 1) {
                bib.Close();
                return false;
            }
            if (!refus.isEmpty()) {
                bib.Close();
                core::MsgBoite(refus, kTitreExport);
                return false;
            }
        }
        ecritEnsemble(bib, e, numero);
        ecritDescriptif(bib, QStringLiteral("Descriptifs"), numero, e.descriptif);
        bib.Execute(QStringLiteral("DELETE * FROM Init"), dao::dbFailOnError);
        bib.Execute(QStringLiteral("INSERT INTO Init (Version, Logiciel) VALUES (") + jetsql::sqlTexte(VersionBibliotheque())
                + QStringLiteral(", ") + jetsql::sqlTexte(LogicielBibliotheque()) + u')',
            dao::dbFailOnError);
        bib.Close();
        core::MsgBoite(QStringLiteral("i#Paramétrage exporté avec succès."), kTitreExport);
        return true;
    } catch (const vb::Erreur& e) {
        probleme(e.description());
        return false;
    }
}

bool BoiteOutil::Importe(const QString& fichier)
{
    dao::Database bib;
    QList<Ensemble> ensembles;
    QString version;
    QString logiciel;
    try {
        bib = dao::DBEngine().OpenDatabase(fichier, false, true);
    } catch (const vb::Erreur&) {
        core::MsgBoite(QStringLiteral("!#Ce paramétrage n'est pas un fichier valide !@Impossible d'effectuer l'import."), kTitreImport);
        return false;
    }
    try {
        const bool init = bib.tableDefs().contains(QStringLiteral("Init"));
        if (init) version = versionBibliotheque(bib, logiciel);
        QString refus;
        if (!init || version.isEmpty())
            refus = QStringLiteral("!#Les informations d'initialisation sont absentes@l'import de paramétrage est impossible !");
        else if (!versionCompatible(version))
            refus = QStringLiteral("!#La version de ces paramétrages n'est pas compatible !@Impossible d'effectuer l'import.");
        else if (logiciel != LogicielBibliotheque())
            refus = QStringLiteral("!#Ces paramétrages ne sont pas exportés par ce logiciel !@Impossible d'effectuer l'import.");
        if (refus.isEmpty()) {
            ensembles = lit(bib, QString());
            if (ensembles.isEmpty())
                refus = QStringLiteral("!#La base sélectionnée de comprend pas@de paramétrage(s) à importer !");
        }
        for (Ensemble& e : ensembles) {
            bool valide = !e.nom.trimmed().isEmpty();
            for (const auto& [nom, v] : e.valeurs)
                if (nom.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0 && (v.isNull() || v.isEmpty())) valide = false;
            if (!valide && refus.isEmpty())
                refus = QStringLiteral("!#Ce paramétrage n'est pas un fichier valide !@Impossible d'effectuer l'import.");
            if (bib.tableDefs().contains(QStringLiteral("Descriptifs"))) {
                const vb::Variant d = premiere(bib, QStringLiteral("SELECT Descriptif FROM Descriptifs WHERE NumParam = ") + QString::number(e.numero));
                e.descriptif = d.isNull() ? QString() : vb::CStr(d);
            }
        }
        bib.Close();
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, kTitreImport);
            return false;
        }
    } catch (const vb::Erreur& e) {
        bib.Close();
        core::MsgBoite(QStringLiteral("!#Ce paramétrage n'est pas un fichier valide !@Impossible d'effectuer l'import."), kTitreImport);
        return false;
    }

    // What will run, and where it comes from, before anything is written.
    QString contenu;
    for (const Ensemble& e : ensembles)
        contenu += QStringLiteral("@ - ") + e.nom;
    const QString question = QStringLiteral("?#La bibliothèque ") + win::cheminWindows(win::cheminLinux(fichier))
        + QStringLiteral("@a été écrite par ") + (logiciel.isEmpty() ? QStringLiteral("?") : logiciel)
        + QStringLiteral(" (version ") + version + QStringLiteral(") et contient :") + contenu
        + QStringLiteral("@@Ces procédures seront exécutées par la boîte à outils.@Voulez-vous les importer ?");
    if (core::MsgBoite(question, kTitreImport, QStringLiteral("&Oui;+-&Non")) != 1) return false;

    try {
        session::OuvreParamEdition();
        dao::Database& prm = core::base().DbParam;
        QStringList pris;
        for (const Ensemble& e : lit(prm, QString())) pris.append(e.nom);
        if (!nommeEnsembles(ensembles, pris)) return false;
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        int libre = vb::CInt(core::ValNum(premiere(prm,
            QStringLiteral("SELECT Max(NumParam) FROM Param WHERE TypParam = ") + jetsql::sqlTexte(TypeBoiteOutil))));
        for (const Ensemble& e : ensembles) {
            if (++libre > 255) vb::leveErreur(6, QStringLiteral("plus de 255 paramétrages"));
            ecritEnsemble(prm, e, libre);
            ecritDescriptif(core::base().DbDossier, QStringLiteral("sysTools"), libre, e.descriptif);
        }
        transaction.valide();
    } catch (const vb::Erreur& e) {
        probleme(e.description());
        return false;
    }
    core::MsgBoite(QStringLiteral("i#Paramétrage(s) importé(s) avec succès."), kTitreImport);
    return true;
}

} // namespace shell
