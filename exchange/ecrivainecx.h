#pragma once
// The streaming writer of ECX files, on libxml2's text writer: elements one at a time, values as
// attributes only. It writes the declaration `<?xml version="1.0" encoding="windows-1252"?>`
// and the document element `ECX` that encloses everything; an element without children is
// written `<X .../>`; values are escaped by the writer. Memory stays flat whatever the size.

#include <QByteArray>
#include <QList>
#include <QString>
#include <string>

namespace exchange {

// The document element of every ECX file this system writes.
inline constexpr const char* kRacineECX = "ECX";

class EcrivainECX
{
public:
    EcrivainECX() = default;
    ~EcrivainECX(); // a document not completed is abandoned: its file deleted
    EcrivainECX(const EcrivainECX&) = delete;
    EcrivainECX& operator=(const EcrivainECX&) = delete;

    // Creates or replaces the file and opens the document; false with the reason on failure. The
    // document element is `ECX` unless told (the balance file's is `BAX`).
    bool ouvre(const QString& chemin, const char* racine = kRacineECX);
    bool ouvert() const { return m_ecrivain != nullptr; }

    // Opens a child of the innermost open element. False when the name is not an XML name.
    bool commence(const QString& element);
    // Adds an attribute to the last start tag, in call order; false when that tag already has a
    // child or an end, or when the name is not an XML name.
    bool attribut(const QString& nom, const QString& valeur);
    // Closes the innermost open element of that name and those inside it; an end for an
    // element not open is tolerated (nothing done, true).
    bool termine(const QString& element);

    // The same from Windows-1252 texts, zero-ended, as the converter plug-ins hand them: nothing
    // goes through QString, and a value in plain ASCII is written as it is.
    bool commence(const char* element);
    bool attribut(const char* nom, const char* valeur);
    bool termine(const char* element);

    // Closes every open element and the document element, and the file; false with the reason
    // when the file could not be completed (the file is then deleted).
    bool ferme();
    // Gives up the document: the file is closed and deleted.
    void abandonne();

    // The reason of the last failure.
    const QString& erreur() const { return m_erreur; }

private:
    bool echec(const QString& raison);

    void* m_ecrivain = nullptr; // xmlTextWriterPtr
    QString m_chemin;
    bool commenceNom(const QByteArray& nom);
    bool termineNom(const QByteArray& nom);

    QList<QByteArray> m_ouverts; // the open elements below the document element, in UTF-8
    std::string m_valeur; // a Windows-1252 value made UTF-8, kept from value to value
    bool m_baliseOuverte = false; // the last start tag still takes attributes
    QString m_erreur;
};

} // namespace exchange
