#pragma once
// One part of a zip file (a workbook, a backup), read whole for the tests that look inside.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <zip.h>

namespace vztest {

inline QByteArray partieZip(const QString& archive, const char* nom)
{
    int e = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &e);
    if (!z) return {};
    QByteArray contenu;
    zip_stat_t st;
    if (zip_stat(z, nom, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, nom, 0);
        contenu.resize(qsizetype(st.size));
        if (f) {
            zip_fread(f, contenu.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return contenu;
}

} // namespace vztest
