#include "shell/produits.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/processus.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/processus.h"
#include "platform/xml/document.h"
#include "shell/installation.h"
#include "session/ressource.h"

#include <QFile>


namespace shell {

namespace {

// The products of the range and their aliases, and the type of the client application asked last.
struct EtatProduits
{
    QList<Produit> produits;
    QList<Produit> definis;
    QList<AliasProduit> alias;
    QString dernierCode;
    QString dernierType;
};
EtatProduits& etatProduits()
{
    return core::processus().etat<EtatProduits>();
}

const QString kSection = QStringLiteral("AppClientV5");

QString avecAntislash(const QString& d)
{
    return d.isEmpty() || d.endsWith(u'\\') ? d : d + u'\\';
}

// The folder above a folder written with its trailing "\": cut after its next-to-last "\".
QString parent(const QString& dossier)
{
    const QString d = avecAntislash(dossier);
    const qsizetype dernier = d.lastIndexOf(u'\\', d.size() - 2);
    return dernier < 0 ? QString() : d.left(dernier + 1);
}

QString valeurClient(const QString& code, const QString& chemin)
{
    if (code.trimmed().isEmpty()) return {};
    const QString fichier = FichierOleVurezo(code, true, true);
    if (fichier.isEmpty()) return {};
    try {
        qorxml::Document d;
        d.Load(win::cheminLinux(fichier));
        return d.Root().GetChildText(chemin).trimmed();
    } catch (const vb::Erreur&) {
        return {};
    }
}

} // namespace

void DefinitProduits(const QList<Produit>& produits)
{
    etatProduits().definis = produits;
    etatProduits().produits.clear();
}

QList<Produit> LitProduits(const QByteArray& texte)
{
    constexpr int kLignesMax = 256;
    constexpr int kLongueurMax = 40;
    QList<Produit> produits;
    for (const QByteArray& brute : texte.split('\n')) {
        if (produits.size() >= kLignesMax) break;
        const QString ligne = codepage::fromCp1252(brute).trimmed();
        if (ligne.isEmpty() || ligne.startsWith(u'#')) continue;
        const QStringList champs = ligne.split(u';');
        if (champs.size() != 4) continue;
        Produit p { champs.at(0).trimmed(), champs.at(1).trimmed(), champs.at(2).trimmed(), champs.at(3).trimmed().toUpper() };
        if (p.code.isEmpty() || p.code.size() > kLongueurMax || p.famille.size() > 1 || p.marque.size() > kLongueurMax
            || p.gamme.size() > kLongueurMax)
            continue;
        produits.append(p);
    }
    return produits;
}

void RemplitTableProduits()
{
    EtatProduits& e = etatProduits();
    e.produits = e.definis;
    if (!e.produits.isEmpty()) return;
    const core::Programme& p = core::programme();
    if (!p.RepProgramme.isEmpty()) {
        // A delivered file of a few rows; anything larger is not ours.
        QFile f(win::cheminLinux(avecAntislash(p.RepProgramme) + FichierProduits));
        if (f.open(QIODevice::ReadOnly)) e.produits = LitProduits(f.read(64 * 1024));
    }
    const QString code = p.NomApplication.toUpper();
    for (const Produit& r : std::as_const(e.produits))
        if (r.code == code) return;
    e.produits.append({ code, QStringLiteral("C"), p.NomEditeur.toUpper(), p.TypeGamme.toUpper() });
}

const QList<Produit>& TableProduits()
{
    return etatProduits().produits;
}

QString ColonneProduit(const QString& code, int colonne)
{
    RemplitTableProduits();
    for (const Produit& p : std::as_const(etatProduits().produits)) {
        if (p.code != code) continue;
        switch (colonne) {
        case 0:
            return p.code;
        case 1:
            return p.famille;
        case 2:
            return p.marque;
        case 3:
            return p.gamme;
        default:
            return {};
        }
    }
    return {};
}

QString FamilleProduit(const QString& code)
{
    return ColonneProduit(code, 1);
}

QString MarqueProduit(const QString& code)
{
    return ColonneProduit(code, 2);
}

QString GammeProduit(const QString& code)
{
    return ColonneProduit(code, 3);
}

bool ProgrammeEnCours(const QString& fichier)
{
    return !fichier.trimmed().isEmpty() && win::programmeEnCours(fichier.trimmed().toUpper());
}

QString ProduitClientActif()
{
    RemplitTableProduits();
    for (const Produit& p : std::as_const(etatProduits().produits))
        if (!p.code.isEmpty() && ProgrammeEnCours(p.code + QStringLiteral(".EXE"))) return p.code;
    return {};
}

void DefinitAliasProduits(const QList<AliasProduit>& alias)
{
    etatProduits().alias = alias;
}

void AligneClsidProduits()
{
    QString gamme = session::LitCleRessource(QStringLiteral("applicatif/typegamme"), vb::Variant(QStringLiteral("HAUTE"))).toUpper();
    if (gamme != QLatin1String("BASSE")) gamme = QStringLiteral("HAUTE");
    const QString marque = session::LitCleRessource(QStringLiteral("company_name"), vb::Variant(QString())).toUpper();
    for (const AliasProduit& a : std::as_const(etatProduits().alias))
        if (a.marque.toUpper() == marque && a.gamme.toUpper() == gamme) AligneClsidServeur(BaseServeurOLE, a.prefixe);
}

QString RepertoireAppClient(const QString& codeDemande, bool parentDemande)
{
    QString code = codeDemande.trimmed().toUpper();
    if (code == QLatin1String("S")) code = AppClientParType(QStringLiteral("GESTION"));
    if (code.isEmpty()) return {};
    const QString dossier = avecAntislash(core::LitIniAux(kSection, code).trimmed());
    if (dossier.isEmpty()) return {};
    return parentDemande ? parent(dossier) : dossier;
}

QString FichierOleVurezo(const QString& code, bool seulementPresent, bool cree)
{
    const QString fichier = RepertoireAppClient(code, true) + QStringLiteral("OLEVUREZO.XML_") + code.trimmed().toUpper()
        + QStringLiteral(".XML");
    if (cree && !core::FichierExiste(fichier)) ExtraitCompatibilite(code);
    if (seulementPresent && !core::FichierExiste(fichier)) return {};
    return fichier;
}

QString ExeAppClient(const QString& code)
{
    return valeurClient(code, QStringLiteral("INFORMATION/EXE"));
}

QString BaseAppClient(const QString& code)
{
    return valeurClient(code, QStringLiteral("INFORMATION/DB"));
}

bool EstTypeAppClient(const QString& codeDemande, const QString& type)
{
    const QString code = codeDemande.trimmed().toUpper();
    if (code.isEmpty() || type.isEmpty()) return false;
    if (code != etatProduits().dernierCode) {
        etatProduits().dernierCode = code;
        etatProduits().dernierType = valeurClient(code, QStringLiteral("INFORMATION/TYPE"));
    }
    return etatProduits().dernierType == type;
}

void OublieTypeAppClient()
{
    etatProduits().dernierCode.clear();
    etatProduits().dernierType.clear();
}

QString CheminBaseAppClient(const QString& code, bool parentDemande, bool dossierSeul)
{
    if (code.trimmed().isEmpty()) return {};
    const QString dossier = RepertoireAppClient(code, parentDemande);
    return dossierSeul ? dossier : dossier + BaseAppClient(code);
}

QString AppClientParType(const QString& type)
{
    for (int i = 1; i <= 20; ++i) {
        const QString code = core::LitIniAux(kSection, QString::number(i)).trimmed().toUpper();
        if (code.isEmpty() || code == QLatin1String("S")) continue;
        if (!CheminBaseAppClient(code).isEmpty() && EstTypeAppClient(code, type)) return code;
    }
    return {};
}

void ExtraitCompatibilite(const QString& codeDemande)
{
    const QString code = codeDemande.trimmed().toUpper();
    if (RepertoireAppClient(code).isEmpty()) return;
    if (!session::RessourceOuverte() && !session::InitRessource()) return;
    if (session::ExtraitFichierRessource(QStringLiteral("COMPATIBILITE.XML"), QString()) == 0) return;
    try {
        qorxml::Document source;
        source.Load(win::cheminLinux(session::DossierTravailRessource() + QStringLiteral("COMPATIBILITE.XML")));
        const qorxml::Element element = source.Root().FirstChild(code);
        if (element.IsNothing()) return;
        qorxml::Document cible;
        cible.AppendCopy(element);
        cible.Save(win::cheminLinux(FichierOleVurezo(code, false, false)));
    } catch (const vb::Erreur&) {
        // A settings document that cannot be read or written leaves the client without settings.
    }
}

void ConvertitAppClient()
{
    RemplitTableProduits();
    int emplacement = 1;
    for (const Produit& p : std::as_const(etatProduits().produits)) {
        const QString dossier = core::LitIniAux(QStringLiteral("AppClient"), p.code).trimmed();
        if (dossier.isEmpty() || emplacement > 20) continue;
        core::EcritIniAux(kSection, QString::number(emplacement++), p.famille);
        core::EcritIniAux(kSection, p.famille, dossier);
    }
}

} // namespace shell
