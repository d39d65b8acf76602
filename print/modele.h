#pragma once
// The edition model as it is stored in the table Param of the company's edition database: the
// script, the page settings, the blocks ("HautPage", "Détail", "BasPage"...) and the controls drawn
// in them, written as the print engine reads them (little-endian, strings as a 16-bit length and
// Windows-1252 characters), in the current control layout.

#include "platform/dao/dao.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace print {

// The layout version the controls are written in.
inline constexpr int VersionModele = 8;

enum TypeControle : int {
    ControleImage = 0,
    ControleRectangle = 1,
    ControleLigne = 2,
    ControleLibelle = 204,
    ControleRubrique = 205,
    ControleFormule = 206,
    ControleChamp = 207,
};

struct ControleModele
{
    int type = ControleLibelle;
    int gauche = 0, haut = 0, droite = 0, bas = 0; // design pixels, page coordinates
    QString libelle;
    QString police = QStringLiteral("Arial");
    int taille = 8;
    bool gras = false;
    bool italique = false;
    long fond = -1; // transparent
    long couleur = 0;
    QString format;
    QString champ; // a database field of the data source
    int cadrage = 2064; // left, word break, no prefix
    int largeurStylo = 1;
    QString source; // the data source's script variable
};

struct BlocModele
{
    QString nom;
    QString nomCourt;
    int haut = 0;
    int hauteur = 0;
    QList<int> controles; // indices into the model's controls, in drawing order
};

struct ModeleEdition
{
    QString script;
    int largeurPage = 700;
    QList<BlocModele> blocs;
    QList<ControleModele> controles;
};

// The model's content as the Data column holds it.
QByteArray DonneesModele(const ModeleEdition& modele);
// A control's index as the blocks refer to it (4 characters).
QByteArray ReferenceControle(quint32 index);

// Writes the model into Param under its type and number and returns the number used. A number
// -n takes the first number from 1 to n the type does not use yet (n when all are used); the
// row of that type and number is replaced when present. An empty name is "<Sans Nom>".
int EnregistreModele(
    dao::Database& db, const QString& type, int numero, const QString& nom, const QByteArray& donnees);
// Deletes the model of that type and number; false when there was none.
bool SupprimeModele(dao::Database& db, const QString& type, int numero);

} // namespace print
