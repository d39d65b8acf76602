#pragma once
// The raw printer: a document of bytes sent as they are to a print queue, the printer's own
// control sequences included (the text-mode editions). A queue is a CUPS destination, fed a job
// in raw format; a name "fichier:<path>" is a file that receives the same bytes, so that a
// text-mode printer can be a file on a share, and the tests can read what was sent.

#include <QByteArray>
#include <QString>
#include <memory>

namespace spouleur {

class ImprimanteBrute
{
public:
    virtual ~ImprimanteBrute() = default;
    // Starts the document; false when the queue refuses it.
    virtual bool debutDocument(const QString& nomDocument) = 0;
    // The number of bytes written, 0 when nothing could be.
    virtual qint64 ecrit(const QByteArray& octets) = 0;
    // Ends the document and hands it to the printer; false when it could not be completed.
    virtual bool finDocument() = 0;
    // Drops the document: the queue's job is cancelled, the file removed.
    virtual void abandonne() = 0;
};

// The prefix of a file sink.
inline constexpr char PrefixeFichier[] = "fichier:";

// Opens the raw printer of that name (a port's trailing ":" is ignored); nullptr when there is
// no such queue or the file cannot be created.
std::unique_ptr<ImprimanteBrute> OuvreImprimanteBrute(const QString& nom);

} // namespace spouleur
