/*
 * Keeps the table of the range's products, and finds the family, brand or range of a code and the
 * product whose program is running. The state holds the rows in use, the rows given by
 * DefinitProduits and a fallback folder. Lookups first call RemplitTableProduits, which rebuilds
 * the rows in use from the given rows, or else from the file plus this program's own row.
 * TableProduits returns the rows as the last filling left them, so a filling has to come before
 * it.
 */
#include "session/produits.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/processus.h"
#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"
#include "platform/win/processus.h"

#include <QFile>

namespace session {

namespace {

    struct EtatTableProduits
    {
        QList<Produit> produits;
        QList<Produit> definis;
        QString dossierSecours;
    };
    EtatTableProduits& etatTableProduits()
    {
        return core::processus().etat<EtatTableProduits>();
    }

} // namespace

void DefinitProduits(const QList<Produit>& produits)
{
    etatTableProduits().definis = produits;
    // Emptied so that no row of the former source is served before the next filling.
    etatTableProduits().produits.clear();
}

QList<Produit> LitProduits(const QByteArray& texte)
{
    constexpr int kLignesMax = 256;
    constexpr int kLongueurMax = 40;
    QList<Produit> produits;
    for (const QByteArray& brute : texte.split('\n')) {
        // The limit counts the rows kept: comments and refused lines do not use it up.
        if (produits.size() >= kLignesMax) break;
        // Trimming also removes the "\r" that a Windows line end leaves after the split.
        const QString ligne = codepage::fromCp1252(brute).trimmed();
        if (ligne.isEmpty() || ligne.startsWith(u'#')) continue;
        const QStringList champs = ligne.split(u';');
        // A closing semicolon makes a fifth, empty field, so "A;C;M;HAUTE;" is refused.
        if (champs.size() != 4) continue;
        Produit p { champs.at(0).trimmed(), champs.at(1).trimmed(), champs.at(2).trimmed(),
            champs.at(3).trimmed().toUpper() };
        if (p.code.isEmpty() || p.code.size() > kLongueurMax || p.famille.size() > 1
            || p.marque.size() > kLongueurMax || p.gamme.size() > kLongueurMax)
            continue;
        produits.append(p);
    }
    return produits;
}

void DossierProduitsSansProgramme(const QString& dossier)
{
    etatTableProduits().dossierSecours = dossier;
}

void RemplitTableProduits()
{
    EtatTableProduits& e = etatTableProduits();
    e.produits = e.definis;
    // Given rows stand alone: neither the file nor this program's own row is added to them.
    if (!e.produits.isEmpty()) return;
    const core::Programme& p = core::programme();
    const QString dossier = p.RepProgramme.isEmpty() ? e.dossierSecours : p.RepProgramme;
    if (!dossier.isEmpty()) {
        // A delivered file of a few rows; anything larger is not ours.
        QFile f(win::cheminLinux(core::AvecAntislash(dossier) + FichierProduits));
        if (f.open(QIODevice::ReadOnly)) e.produits = LitProduits(f.read(64 * 1024));
    }
    if (p.NomApplication.isEmpty()) return;
    const QString code = p.NomApplication.toUpper();
    for (const Produit& r : std::as_const(e.produits))
        if (r.code == code) return;
    e.produits.append({ code, QStringLiteral("C"), p.NomEditeur.toUpper(), p.TypeGamme.toUpper() });
}

const QList<Produit>& TableProduits()
{
    return etatTableProduits().produits;
}

QString ColonneProduit(const QString& code, int colonne)
{
    // Filling again at each lookup takes in a program folder or identity set since the last one;
    // without given rows, the file is read again too.
    RemplitTableProduits();
    for (const Produit& p : std::as_const(etatTableProduits().produits)) {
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
    for (const Produit& p : std::as_const(etatTableProduits().produits))
        if (!p.code.isEmpty() && ProgrammeEnCours(p.code + QStringLiteral(".EXE"))) return p.code;
    return {};
}

} // namespace session
