#pragma once
// The edition model as it is stored in the table Param of the company's edition database: the
// script, the page and label settings, the blocks ("HautPage", "Détail", "BasPage"...) and the
// controls drawn in them (little-endian, strings as a 16-bit length and Windows-1252 characters).
// The writer writes the current control layout; the reader reads the layouts 3 to current.
//
// A model is kept as bytes: its texts stay Windows-1252 (QByteArray) and become QString only
// where they are drawn or compared, so that a model loaded and stored again is the same bytes.
//
// The loaded model (one at a time) is the engine's: print::etat().Modele.

#include "platform/dao/dao.h"
#include "platform/vb/nombresecrits.h"
#include "platform/vb/variant.h"
#include "print/paramrub.h"
#include "print/script.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <tuple>

namespace print {

// The layout version the controls are written in; 3 to 7 are the older layouts still read.
inline constexpr int VersionModele = 8;

// Sizes a stored model may not exceed: the page file keeps a block index in one byte and the
// control record a rubric number in one byte.
inline constexpr int BlocsMaxModele = 256;
inline constexpr int RubriqueMaxModele = 255;
inline constexpr qsizetype TailleMaxModele = 64 * 1024 * 1024;
// The Data column is read by pieces of this size.
inline constexpr int TailleMorceauModele = 50000;

enum TypeControle : int {
    ControleImage = 0,
    ControleRectangle = 1,
    ControleLigne = 2,
    ControleLibelle = 204,
    ControleRubrique = 205,
    ControleFormule = 206,
    ControleChamp = 207,
    ControleSupprime = 255,
};

// Bits of Cadrage (a text-drawing format word).
enum : int {
    CadrageCentre = 1,
    CadrageDroite = 2,
    CadrageCoupureMots = 0x10,
    CadrageTabulations = 0x40,
    CadrageSansPrefixe = 0x800,
};

// Bits of Options.
enum : int {
    OptionCoinsArrondis = 1,
    OptionValeurSupprimee = 2,
    OptionStatistiques = 0xFC, // Somme 4, Cumul 8, Nombre 16, Moyenne 32, Minimum 64, Maximum 128
    OptionDebordement = 0x100,
    OptionDebordementBasBloc = 0x200,
};

struct ControleModele
{
    int type = ControleLibelle;
    qint32 gauche = 0, haut = 0, droite = 0, bas = 0; // design pixels, page coordinates
    QByteArray libelle;
    QByteArray police = QByteArrayLiteral("Arial");
    int italique = 0;
    int taille = 8;
    int gras = 0;
    int souligne = 0;
    qint32 fond = -1; // transparent
    qint32 couleur = 0;
    QByteArray format;
    QByteArray champ; // a database field of the data source
    int rubrique = 0;
    int cadrage = 2064; // left, word break, no prefix
    int selection = 0;
    int largeurStylo = 1;
    int options = 0;
    QByteArray fichierImage;
    int parametre = 0; // tells apart the controls of one rubric
    QByteArray source; // the data source's script variable, or a formula's expression
    QByteArray codeBarre; // "symbology;orientation;text", empty for plain text
    int conversionEuro = 0;
    int formatRTF = 0;
    QByteArray image; // the picture file a picture control embeds

    bool operator==(const ControleModele&) const = default;
};

struct BlocModele
{
    QByteArray nom;
    QByteArray nomCourt;
    int haut = 0;
    int hauteur = 0;
    int basDePage = 0;
    int sautAvant = 0;
    int sautApres = 0;
    int nonImprime = 0;
    QList<qint32> controles; // indices into the model's controls, in drawing order
    QByteArray bords; // one character per control: "H", "B", "X" hide frame edges
    int sansValeurs = 0;

    // Not defaulted: Qt's own equality of two empty lists of numbers hands memcmp a null
    // pointer when one of them was never allocated (a block read without controls).
    bool operator==(const BlocModele& b) const
    {
        return std::tie(nom, nomCourt, haut, hauteur, basDePage, sautAvant, sautApres, nonImprime, bords,
                   sansValeurs)
            == std::tie(b.nom, b.nomCourt, b.haut, b.hauteur, b.basDePage, b.sautAvant, b.sautApres,
                b.nonImprime, b.bords, b.sansValeurs)
            && std::ranges::equal(controles, b.controles);
    }
};

struct ModeleEdition
{
    QByteArray script;
    int largeurPage = 700;
    int etiquette = 0;
    int paysage = 0;
    int largeurEtiquette = 0;
    int hauteurEtiquette = 0;
    int ecartHorizontal = 0;
    int ecartVertical = 0;
    int nbEtiquettes = 1;
    QList<BlocModele> blocs;
    QList<ControleModele> controles;

    bool operator==(const ModeleEdition&) const = default;
};

// The control reference: an index as 4 characters, low 16-bit word first, each word high byte
// first. Decoding an empty text gives 0.
QByteArray EncodeReference(quint32 index);
qint32 DecodeReference(const QByteArray& texte);
QByteArray MotEnTexte(int mot); // 16 bits, high byte first
qint16 TexteEnMot(const QByteArray& texte);
qint16 MotSigne(long valeur); // 0 to 65535; raises the overflow error outside
int MotNonSigne(qint16 valeur);
inline QByteArray ReferenceControle(quint32 index) { return EncodeReference(index); }

// The model's content as the Data column holds it (the current layout).
QByteArray DonneesModele(const ModeleEdition& modele);
// Reads Data written in the layout of that version. False, with the reason, when the bytes do
// not hold a whole model: no length is trusted beyond what remains.
bool LitDonneesModele(const QByteArray& donnees, int version, ModeleEdition& modele, QString* raison = nullptr);

// Reads the model of that type and number from Param. False when there is none (trouve false),
// or when it is damaged: the message names its type and number.
bool LitModele(
    dao::Database& db, const QString& type, int numero, ModeleEdition& modele, bool* trouve = nullptr);

// Writes the model into Param under its type and number and returns the number used. A number
// -n takes the first number from 1 to n the type does not use yet (n when all are used); the
// row of that type and number is replaced when present. An empty name is "<Sans Nom>".
// A model of more than 256 blocks or with a rubric above 255 is refused with a message (0).
int EnregistreModele(
    dao::Database& db, const QString& type, int numero, const QString& nom, const ModeleEdition& modele);
int EnregistreModele(
    dao::Database& db, const QString& type, int numero, const QString& nom, const QByteArray& donnees);
// Deletes the model of that type and number; false when there was none.
bool SupprimeModele(dao::Database& db, const QString& type, int numero);
// True when a model of that type and number exists.
bool ChercheParametrage(dao::Database& db, const QString& edition, int& numero);

// --- The loaded model --------------------------------------------------------------------------

// Attributes of a block the edition run changes for one print and puts back.
struct AttributsSauves
{
    BlocModele bloc;
    bool aRestaurer = false;
};

// The value a control got during a copy: used as it stands unless empty or marked 1 (asked of
// the owner window again next time).
struct CacheValeur
{
    vb::Variant valeur;
    int drapeau = 0;
};

// A model text decoded from Windows-1252 once and used again while the bytes stay the same: the
// bytes are kept (shared), so that any change to the model's own gives them a new buffer and
// the text is decoded anew.
class TexteDecode
{
public:
    // cle: the text is kept trimmed and in upper case, as names are looked up.
    explicit TexteDecode(bool cle = false)
        : m_cle(cle)
    {
    }
    const QString& de(const QByteArray& octets)
    {
        if (m_fait && octets.constData() == m_octets.constData() && octets.size() == m_octets.size())
            return m_texte;
        return decode(octets);
    }

private:
    const QString& decode(const QByteArray& octets);
    QByteArray m_octets;
    QString m_texte;
    bool m_fait = false;
    bool m_cle = false;
};

// A piece of a label: a text, then the name in brackets after it (none for the last piece),
// with the variable it names looked up once while the script's scopes stay the same.
struct PieceLibelle
{
    QString texte;
    bool avecNom = false;
    QString nom; // as written between the brackets
    QString cleVariable; // the upper-case variable it may name; empty when it names a source's field
    script::LecteurChamp lecteur;
};

// How the run works out a control's value, decided once from what of the control's record it
// depends on and decided again whenever that differs (another model, a record changed by code).
struct PlanValeur
{
    bool fait = false;
    int type = 0;
    int options = 0;
    int conversionEuro = 0;
    QByteArray format;
    // A field read and shaped by its mask alone: no statistic, euro conversion, braced code or
    // marker character in its format.
    bool champDirect = false;
    bool masque = false; // its format is a mask VB's Format applies as it stands
    // A mask of digits, separators and signs only: a Double's text depends on its bits and the
    // convention's separators alone, so the last few written are kept.
    bool masqueNombre = false;
    vb::NombresEcrits ecrits;

    bool vaut(const ControleModele& c) const
    {
        return fait && type == c.type && options == c.options && conversionEuro == c.conversionEuro
            && format.size() == c.format.size()
            && (format.constData() == c.format.constData() || format == c.format);
    }
};

// The texts of a control the run reads for every value it prints.
struct TextesControle
{
    PlanValeur plan;
    TexteDecode sourceCle { true };
    TexteDecode champ;
    TexteDecode format;
    TexteDecode libelle;
    script::LecteurChamp lecteur; // the control's field, found once
    QList<PieceLibelle> pieces; // the label cut into its pieces
    QString piecesDe; // the decoded label they were cut from
};

struct ModeleCharge
{
    QList<BlocModele> blocs;
    QList<ControleModele> controles;
    int largeurBloc = 700; // the label's width in label mode, else the page width
    int etiquette = 0;
    int nbEtiquettes = 1;
    int ecartHorizontal = 0;
    int ecartVertical = 0;
    QList<AttributsSauves> sauves; // one per block
    // The rubrics of the edition (its rubric settings), and the value cache, one per control.
    QList<RubriqueEdition> rubriques;
    QList<CacheValeur> cache;
    // Per control, what of its value is left to print in its block's next occurrence.
    QList<QString> debordements;
    // The upper-case data source of each control whose statistic keeps its recordset open.
    QHash<int, QString> sourcesStatistiques;
    // The decoded texts of each control, made on first use (TextesDe).
    QList<TextesControle> textes;

    // The blocks' identity, for what was found by their names: new at each model installed, the
    // same for the model a run of jobs installs again as it read it (block names never change).
    quint64 generationBlocs = 0;

    int dernierBloc() const { return int(blocs.size()) - 1; }
    int dernierControle() const { return int(controles.size()) - 1; }
};

// Makes a model held by the caller the loaded one (the designer's test print): Cadrage keeps
// AND 0x0FEF (no word break, no top bits).
void ChargeModeleImpression(const ModeleEdition& modele);
// Makes a stored model the loaded one (the edition run): tabs are expanded in every control.
void ChargeModeleEdition(const ModeleEdition& modele);
// Reads and loads; false (with the message) when the model is missing or damaged. In a run of
// jobs (SerieEditions) the model read is kept for the run's next jobs (RechargeModeleSerie).
bool ChargeModele(dao::Database& db, const QString& type, int numero);
// In a run of jobs, the model of this edition and set that a job of the run read from `db`, loaded
// again as it was read (a job's script may change its blocks) without reading the file; false when
// the run read none.
bool RechargeModeleSerie(const dao::Database& db, const QString& type, int numero);

// The decoded texts of a control of the loaded model (an index within its controls).
TextesControle& TextesDe(int controle);
TextesControle& TextesDe(ModeleCharge& modele, int controle);

// Lookups on the loaded model; a block is given by index.
int IndexBloc(const QString& nom);
QString AttributsBloc(int bloc);
bool BlocContientRubrique(int bloc, int rubrique);
int ChercheControlBloc(int bloc, int rubrique);
void BlocSansValeurs(int bloc, int etat);
// Forgets the statistic recordsets of the source of that name, reopened on next use.
void LibereSourceEdition(const QString& nom);

} // namespace print
