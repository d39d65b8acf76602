#include "platform/win/fichiersvb.h"

#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichierpartage.h"

#include <QFileInfo>
#include <QMap>

namespace win {
namespace {

    struct FichierVB
    {
        HANDLE handle = INVALID_HANDLE_VALUE;
        ModeVB mode = ModeVB::Input;
        int longueur = 128;
        QString cheminLinux;
        std::int64_t position = 0; // 0-based byte of the next read or write
        QByteArray lu; // read ahead for Input, from position
        bool toutVerrouille = false;
    };

    QMap<int, FichierVB>& fichiersOuverts()
    {
        static QMap<int, FichierVB> f;
        return f;
    }

    [[noreturn]] void leve(int numero)
    {
        vb::leveErreur(numero);
    }

    FichierVB& fichierOuvert(int numero)
    {
        auto it = fichiersOuverts().find(numero);
        if (it == fichiersOuverts().end()) leve(52);
        return *it;
    }

    void exigeMode(const FichierVB& f, std::initializer_list<ModeVB> modes)
    {
        for (ModeVB m : modes) {
            if (f.mode == m) return;
        }
        leve(54);
    }

    std::int64_t tailleFichierVB(const FichierVB& f)
    {
        const std::int64_t t = GetFileSize(f.handle);
        if (t < 0) leve(57);
        return t;
    }

    QByteArray litA(const FichierVB& f, std::int64_t offset, std::int64_t longueur)
    {
        QByteArray tampon(longueur, '\0');
        const int n = longueur == 0 ? 0 : LitOctets(f.handle, offset + 1, tampon);
        tampon.truncate(n);
        return tampon;
    }

    void ecritA(const FichierVB& f, std::int64_t offset, const QByteArray& octets)
    {
        if (octets.isEmpty()) return;
        if (EcritOctets(f.handle, offset + 1, octets) != octets.size())
            leve(GetLastError() == ERROR_DISK_FULL ? 61 : 75);
    }

    // Fills the read-ahead of an Input file until it holds a line end or the file ends.
    void remplis(FichierVB& f, qsizetype voulu)
    {
        while (f.lu.size() < voulu || (voulu == 0 && !f.lu.contains('\n') && !f.lu.contains('\r'))) {
            const QByteArray morceau = litA(f, f.position + f.lu.size(), 65536);
            if (morceau.isEmpty()) return;
            f.lu += morceau;
        }
    }

    void consomme(FichierVB& f, qsizetype n)
    {
        f.lu.remove(0, n);
        f.position += n;
    }

    // The byte range of a Lock or Unlock.
    std::pair<std::uint64_t, std::uint64_t> plage(const FichierVB& f, std::int64_t debut, std::int64_t fin)
    {
        if (debut <= 0 || f.mode == ModeVB::Input || f.mode == ModeVB::Output || f.mode == ModeVB::Append)
            return { 0, static_cast<std::uint64_t>(INT64_MAX) };
        if (fin < debut) fin = debut;
        if (f.mode == ModeVB::Random)
            return { static_cast<std::uint64_t>((debut - 1) * f.longueur),
                static_cast<std::uint64_t>((fin - debut + 1) * f.longueur) };
        return { static_cast<std::uint64_t>(debut - 1), static_cast<std::uint64_t>(fin - debut + 1) };
    }

} // namespace

int FreeFile()
{
    for (int n = 1; n <= 255; ++n) {
        if (!fichiersOuverts().contains(n)) return n;
    }
    leve(67);
}

void Open(const QString& chemin, ModeVB mode, int numero, int longueurEnregistrement)
{
    if (numero < 1 || numero > 511) leve(52);
    if (fichiersOuverts().contains(numero)) leve(55);
    if (chemin.trimmed().isEmpty()) leve(75);
    const QString linux = cheminLinux(chemin);
    if (mode == ModeVB::Output || mode == ModeVB::Append) {
        for (const FichierVB& autre : fichiersOuverts()) {
            if (autre.cheminLinux == linux) leve(55);
        }
    }
    if (mode == ModeVB::Random && longueurEnregistrement < 1) leve(59);
    if (QFileInfo(linux).isDir()) leve(75);

    DWORD creation = OPEN_ALWAYS;
    DWORD acces = GENERIC_READ | GENERIC_WRITE;
    if (mode == ModeVB::Input) {
        creation = OPEN_EXISTING;
        acces = GENERIC_READ;
    } else if (mode == ModeVB::Output) {
        creation = CREATE_ALWAYS;
    }
    HANDLE h = CreateFile(chemin, acces, FILE_SHARE_READ | FILE_SHARE_WRITE, creation);
    // A read-only file still opens for reading in the modes that read.
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED
        && (mode == ModeVB::Binary || mode == ModeVB::Random))
        h = CreateFile(chemin, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
            leve(QFileInfo(QFileInfo(linux).absolutePath()).isDir() ? 53 : 76);
        case ERROR_PATH_NOT_FOUND:
            leve(76);
        default:
            leve(75);
        }
    }
    FichierVB f;
    f.handle = h;
    f.mode = mode;
    f.longueur = longueurEnregistrement;
    f.cheminLinux = linux;
    if (mode == ModeVB::Append) f.position = std::max<std::int64_t>(0, GetFileSize(h));
    fichiersOuverts().insert(numero, f);
}

void Close(int numero)
{
    auto it = fichiersOuverts().find(numero);
    if (it == fichiersOuverts().end()) return; // VB closes an unused number silently
    CloseHandle(it->handle);
    fichiersOuverts().erase(it);
}

void Close()
{
    for (const FichierVB& f : std::as_const(fichiersOuverts()))
        CloseHandle(f.handle);
    fichiersOuverts().clear();
}

QString LineInput(int numero)
{
    FichierVB& f = fichierOuvert(numero);
    exigeMode(f, { ModeVB::Input });
    remplis(f, 0);
    if (f.lu.isEmpty()) leve(62);
    qsizetype fin = 0;
    while (fin < f.lu.size() && f.lu.at(fin) != '\n' && f.lu.at(fin) != '\r')
        ++fin;
    const QByteArray ligne = f.lu.left(fin);
    qsizetype saut = fin;
    if (saut < f.lu.size()) {
        if (f.lu.at(saut) == '\r') {
            ++saut;
            remplis(f, saut + 1);
            if (saut < f.lu.size() && f.lu.at(saut) == '\n') ++saut;
        } else {
            ++saut;
        }
    }
    consomme(f, saut);
    return codepage::fromCp1252(ligne);
}

QString Input(int nombre, int numero)
{
    FichierVB& f = fichierOuvert(numero);
    exigeMode(f, { ModeVB::Input, ModeVB::Binary });
    if (nombre < 0) leve(5);
    if (f.mode == ModeVB::Binary) {
        const QByteArray octets = litA(f, f.position, nombre);
        if (octets.size() < nombre) leve(62);
        f.position += nombre;
        return codepage::fromCp1252(octets);
    }
    remplis(f, nombre);
    if (f.lu.size() < nombre) leve(62);
    const QByteArray octets = f.lu.left(nombre);
    consomme(f, nombre);
    return codepage::fromCp1252(octets);
}

void Print(int numero, const QString& texte, bool finDeLigne)
{
    FichierVB& f = fichierOuvert(numero);
    exigeMode(f, { ModeVB::Output, ModeVB::Append });
    QByteArray octets = codepage::toCp1252(texte);
    if (finDeLigne) octets += "\r\n";
    ecritA(f, f.position, octets);
    f.position += octets.size();
}

QByteArray Get(int numero, std::int64_t position, int longueur)
{
    FichierVB& f = fichierOuvert(numero);
    exigeMode(f, { ModeVB::Binary, ModeVB::Random });
    if (position < 0) leve(63);
    std::int64_t offset = f.position;
    if (f.mode == ModeVB::Random) {
        if (longueur == 0) longueur = f.longueur;
        if (longueur > f.longueur) leve(59);
        if (position > 0) offset = (position - 1) * f.longueur;
    } else if (position > 0) {
        offset = position - 1;
    }
    QByteArray octets = litA(f, offset, longueur);
    octets.append(QByteArray(longueur - octets.size(), '\0'));
    f.position = offset + (f.mode == ModeVB::Random ? f.longueur : longueur);
    return octets;
}

void Put(int numero, std::int64_t position, const QByteArray& octets)
{
    FichierVB& f = fichierOuvert(numero);
    exigeMode(f, { ModeVB::Binary, ModeVB::Random });
    if (position < 0) leve(63);
    std::int64_t offset = f.position;
    if (f.mode == ModeVB::Random) {
        if (octets.size() > f.longueur) leve(59);
        if (position > 0) offset = (position - 1) * f.longueur;
    } else if (position > 0) {
        offset = position - 1;
    }
    ecritA(f, offset, octets);
    f.position = offset + (f.mode == ModeVB::Random ? f.longueur : octets.size());
}

void Lock(int numero, std::int64_t debut, std::int64_t fin)
{
    FichierVB& f = fichierOuvert(numero);
    const auto [offset, longueur] = plage(f, debut, fin);
    if (!LockFile(f.handle, offset, longueur)) leve(70);
}

void Unlock(int numero, std::int64_t debut, std::int64_t fin)
{
    FichierVB& f = fichierOuvert(numero);
    const auto [offset, longueur] = plage(f, debut, fin);
    if (!UnlockFile(f.handle, offset, longueur)) leve(70);
}

std::int64_t LOF(int numero)
{
    return tailleFichierVB(fichierOuvert(numero));
}

bool Eof(int numero)
{
    FichierVB& f = fichierOuvert(numero);
    if (f.mode == ModeVB::Input) {
        remplis(f, 1);
        return f.lu.isEmpty();
    }
    return f.position >= tailleFichierVB(f);
}

std::int64_t Seek(int numero)
{
    const FichierVB& f = fichierOuvert(numero);
    return f.mode == ModeVB::Random ? f.position / f.longueur + 1 : f.position + 1;
}

void Seek(int numero, std::int64_t position)
{
    FichierVB& f = fichierOuvert(numero);
    if (position < 1) leve(63);
    f.lu.clear();
    f.position = f.mode == ModeVB::Random ? (position - 1) * f.longueur : position - 1;
}

} // namespace win
