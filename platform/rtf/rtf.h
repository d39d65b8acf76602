#pragma once
// Rich text as the rich-text box held it: the subset of RTF that values and memos use, read into
// a small document (paragraphs of runs of one format) and written back. Read: the font and colour
// tables, \b \i \ul \strike \fs \f \cf \cb \highlight \ql \qc \qr \qj \li \fi \pard \plain \par
// \line \tab, bullets (\pn, \pntext), \'hh in Windows-1252 and \uN; other destinations (style
// sheet, information, pictures, headers...) are passed over, other control words ignored.
//
// Positions in a document count the characters of its plain text (texte()), where paragraphs
// are separated by CR LF: the same positions the print engine carries from one page to the next.
//
//     rtf::Document d;
//     if (rtf::Lit(valeur, d)) ... d.texte() ... rtf::Ecrit(d) ...

#include <QList>
#include <QString>

namespace rtf {

// A text longer than this is not read (refused, not cut).
inline constexpr qsizetype TailleMax = 8 * 1024 * 1024;
inline constexpr int ProfondeurMax = 256; // nested groups

struct Format
{
    QString police = QStringLiteral("Arial");
    double taille = 10; // points
    bool gras = false;
    bool italique = false;
    bool souligne = false;
    bool barre = false;
    long couleur = -1; // RGB long (r + 256 g + 65536 b); -1 automatic (black)
    long fond = -1; // -1 none

    bool operator==(const Format&) const = default;
};

enum Alignement : int { Gauche = 0, Centre = 1, Droite = 2 };

struct Fragment
{
    QString texte;
    Format format;
    bool operator==(const Fragment&) const = default;
};

struct Paragraphe
{
    QList<Fragment> fragments;
    int alignement = Gauche;
    int retrait = 0; // left indent, twips
    int retraitPremiereLigne = 0; // twips, from the left indent (negative: hanging)
    bool puce = false;
    bool operator==(const Paragraphe&) const = default;

    QString texte() const;
};

struct Document
{
    QList<Paragraphe> paragraphes;
    bool operator==(const Document&) const = default;

    // The plain text: paragraphs separated by CR LF.
    QString texte() const;
    qsizetype longueur() const { return texte().size(); }
};

// A text that begins like rich text ("{\rtf", case as written).
bool EstRTF(const QString& texte);
// Reads a rich text; false, with the document empty, when the text is not rich text or is too
// large or too deeply nested.
bool Lit(const QString& texte, Document& document);
// A plain text as a document of one format: each line (CR LF, CR or LF) a paragraph.
Document DepuisTexte(const QString& texte, const Format& format = {}, int alignement = Gauche);
// The rich text of a document; Lit gives the same document back.
QString Ecrit(const Document& document);
// The plain text of a rich text; any other text unchanged.
QString TexteBrut(const QString& texte);

} // namespace rtf
