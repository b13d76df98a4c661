#include "ui/DialogosArchivo.h"
#include "MensajesDePrueba.h"
#include "common/ArchivosBaseSqlite.h"
#include "common/Mensajes.h"
#include "common/Utilidades.h"
#include "ui/DialogoComun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace norvane;
using namespace norvane::ui;

namespace {

QString real(const QString &carpeta)
{
    return QFileInfo(carpeta).canonicalFilePath();
}

} // namespace

// A dialog asked to open in the folder of an open database opens elsewhere,
// one asked elsewhere stays there, and every one, Qt's own included (the
// kind the print dialog and the set-up form show), lists by name.
TEST(DialogosArchivo, NingunoAbreEnLaCarpetaDeLaBaseYTodosListanPorNombre)
{
    QTemporaryDir conBase;
    QTemporaryDir otra;
    RegistrarBaseSqlite(conBase.filePath(QStringLiteral("norvane.db")));
    ProtegerDialogosArchivo();

    const std::pair<const char *, std::function<void(const QString &)>> clases[] = {
        {"abrir",
         [](const QString &c) {
             PeticionAbrir p;
             p.carpetaInicial = c;
             DialogoComun::instancia().abrir(p);
         }},
        {"guardar",
         [](const QString &c) {
             PeticionGuardar p;
             p.carpetaInicial = c;
             p.nombrePropuesto = QStringLiteral("AF000001.txt");
             DialogoComun::instancia().guardar(p);
         }},
        {"de Qt",
         [](const QString &c) {
             QFileDialog::getSaveFileName(nullptr, QString(), c + QStringLiteral("/a.pdf"));
         }},
    };
    for (const auto &[clase, mostrar] : clases)
        for (const QString &carpeta : {conBase.path(), otra.path()}) {
            QString mostrada;
            bool porNombre = false;
            QTimer::singleShot(0, [&] {
                auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                mostrada = real(d->directory().absolutePath());
                porNombre = dynamic_cast<const IconosPorNombre *>(d->iconProvider()) != nullptr;
                d->reject();
            });
            mostrar(carpeta);
            SCOPED_TRACE(clase);
            EXPECT_EQ(mostrada == real(carpeta), carpeta == otra.path()) << mostrada.toStdString();
            EXPECT_TRUE(porNombre);
        }
}

// No chooser hands its caller a file of the open database, however named:
// the operator is told and the choice counts as cancelled.
TEST(DialogosArchivo, LosSelectoresRechazanLosArchivosDeLaBase)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("norvane.db"));
    RegistrarBaseSqlite(base);
    prueba::MensajesDePrueba mensajes;
    Inicializar(&mensajes);
    QString respuesta;
    DialogoComun &d = DialogoComun::instancia();
    d.fijarEleccion([&](const PeticionAbrir &) { return QStringList{respuesta}; });
    d.fijarEleccionGuardar([&](const PeticionGuardar &) { return respuesta; });

    const struct
    {
        QString nombre;
        bool deLaBase;
    } casos[] = {
        {QStringLiteral("norvane.db"), true},
        {QStringLiteral("norvane.db-wal"), true},
        {QStringLiteral("norvane.db-shm"), true},
        {QStringLiteral("norvane.db-journal"), true},
        {QStringLiteral("../") + QDir(dir.path()).dirName() + QStringLiteral("/norvane.db-wal"), true},
        {QStringLiteral("norvane.db.txt"), false},
        {QStringLiteral("CT000001.txt"), false},
    };
    for (const auto &c : casos) {
        respuesta = QDir(dir.path()).filePath(c.nombre);
        SCOPED_TRACE(c.nombre.toStdString());
        mensajes.limpiar();
        const QString antes = d.nombreArchivo();
        const QStringList abiertos = d.abrir(PeticionAbrir{QStringLiteral("Importar Archivo RIPS")});
        const QString guardado = d.guardar(PeticionGuardar{QStringLiteral("Exportar Archivo RIPS")});
        EXPECT_EQ(abiertos.isEmpty(), c.deLaBase);
        EXPECT_EQ(guardado.isEmpty(), c.deLaBase);
        if (c.deLaBase) {
            EXPECT_EQ(d.nombreArchivo(), antes);
            ASSERT_EQ(mensajes.llamadas().size(), 2);
            EXPECT_EQ(mensajes.llamadas()[0].titulo, QStringLiteral("Importar Archivo RIPS"));
            EXPECT_EQ(
                mensajes.llamadas()[1].texto,
                QStringLiteral("El archivo «%1» es de la base de datos del programa: elija otro archivo.")
                    .arg(QDir::toNativeSeparators(QDir::cleanPath(respuesta))));
        } else {
            EXPECT_TRUE(mensajes.llamadas().isEmpty());
        }
    }
    d.fijarEleccion({});
    d.fijarEleccionGuardar({});
    static MensajesSinInterfaz sinMensajes;
    Inicializar(&sinMensajes);
}
