#pragma once
// Reading ECX files as they come from outside: recognising one and checking it against the ECX
// schema. Both stream the file through libxml2's reader (no network, no external DTD, no entity
// substitution), so memory stays bounded whatever the file holds.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>
#include <functional>

namespace exchange {

// The file is an ECX file: a well-formed start whose document element is `ECX`.
bool EstFichierECX(const QString& chemin);

// A file cut short: the closing tag of its document element is not where the file ends. Read
// from its first and last 64 Ko only (the line count streams through the rest): "" when the
// file ends with that tag, or when its start or end is not plain enough to tell (a comment or
// instruction after the document, another encoding) and the reader is left to judge; otherwise
// "incomplet : la balise de fermeture </ECX> manque, le fichier s'arrête à la ligne N".
QString FinManquanteECX(const QString& chemin);

// Checks the file against the schema; false with the reason (line and libxml2's message) when
// it fails or cannot be read.
bool VerifieSchemaECX(const QString& chemin, const QString& schema, QString& message);

// Every element of the file in document order, with its attributes as a reader asks for them by
// name ("" when absent); false when the file cannot be read or stops being well-formed (the
// elements before the fault were given).
using AttributECX = std::function<QString(const QString& nom)>;
bool ParcourtElementsECX(const QString& chemin, const std::function<void(const QString& element, const AttributECX& attribut)>& element);

// One element of the file as the bulk readers get it: its name and its attributes in UTF-8 as the
// file gives them (entities replaced), valid during the call only.
class ElementECX
{
public:
    QByteArrayView nom() const { return QByteArrayView(m_octets).sliced(0, m_longueurNom); }
    // The attribute's value; empty when absent.
    QByteArrayView attribut(QByteArrayView nom) const;

    void commence(const char* nom);
    void ajoute(const char* nom, const char* valeur);

private:
    struct Attribut
    {
        qsizetype nom, longueurNom, valeur, longueurValeur;
    };
    QByteArray m_octets; // the names and values one after the other, kept from element to element
    qsizetype m_longueurNom = 0;
    QVarLengthArray<Attribut, 32> m_attributs;
};

// The walk of ParcourtElementsECX without a text made per attribute: for the readers of whole
// exports, which look at a few attributes of every element.
// `erreur`, when given, receives the first error of a file refused, with its line and column.
bool ParcourtElementsBrutsECX(const QString& chemin, const std::function<void(const ElementECX& element)>& element,
    QString* erreur = nullptr);

// The head of an ECX file up to its `DOSSIER` start tag: the file is read in blocks of 1000
// characters until the text read holds "<DOSSIER" or the file ends, and that text is the result
// (Windows-1252). At most kTeteECXMax bytes are read, however the file goes on; "" for an empty
// name, and read errors leave what was read.
inline constexpr qint64 kTeteECXMax = 64 * 1024;
QString LitEnteteECX(const QString& fichier);

// The name of the first element of the text: what follows its "<" up to the first blank or its
// ">" (a trailing "/" left out; a closing tag gives "/NAME"), trimmed; `position` is then just
// after that ">". Without a "<" followed by a ">", the name is "" and `position` the text's end.
void LitNomBalise(const QString& texte, QString& nom, qsizetype& position);

// The entry lines of an ECX text as a table separated by tabs: the header "REFERENCE", "COMPTE",
// "DATE", "DEVISE", "LIBELLE", "DEBIT", "CREDIT", then one row per `LIGNE` (its reference,
// account, date, the currency of its `PIECE`, its label, the amount `MONTANTREF` in the
// workstation's form under DEBIT when `SENS` is 1, else under CREDIT, "0" in the other column);
// every cell followed by a tab, every row by CR LF.
QString ECXEnTableau(const QString& texte);

} // namespace exchange
