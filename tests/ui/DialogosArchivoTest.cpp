/*
 * Checks that the files of an open SQLite database stay out of reach of the program's choosers,
 * Qt's file dialogs and the print dialog, and that file lists judge types by name. Tests that need
 * a database register its path with RegistrarBaseSqlite, and ProtegerDialogosArchivo is called
 * before the Qt widgets under test are created. Modal dialogs are examined from a zero-delay timer
 * that runs inside their own event loop and then rejects them. The chooser singleton and the
 * message sink outlive a test, so the one that replaces them puts neutral ones back.
 */
#include "ui/DialogosArchivo.h"
#include "MensajesDePrueba.h"
#include "common/ArchivosBaseSqlite.h"
#include "common/Mensajes.h"
#include "common/Utilidades.h"
#include "ui/DialogoComun.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <unistd.h>

using namespace norvane;
using namespace norvane::ui;

namespace {

// Resolves links so that a temporary folder reached by two spellings still compares equal. A path
// that does not exist gives an empty string.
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
    // Only the path is registered: no database file is created in the folder.
    RegistrarBaseSqlite(conBase.filePath(QStringLiteral("norvane.db")));
    ProtegerDialogosArchivo();

    // Each entry shows one kind of dialog on the folder it is given and returns when the dialog
    // closes. The Qt one takes a file name, so its folder is the part before "/a.pdf".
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
            // Armed before the dialog is shown, because mostrar blocks until the dialog closes.
            // The timer fires inside that modal loop, while the captured locals are still alive.
            QTimer::singleShot(0, [&] {
                auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                mostrada = real(d->directory().absolutePath());
                // Icon providers are not QObjects, so the check needs dynamic_cast.
                porNombre = dynamic_cast<const IconosPorNombre *>(d->iconProvider()) != nullptr;
                d->reject();
            });
            mostrar(carpeta);
            SCOPED_TRACE(clase);
            // One expression covers both folders: for the ordinary folder the two sides must be
            // true, for the database's folder both must be false.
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
    // These stand in for the operator. They read respuesta by reference, so the loop changes the
    // chosen file without showing a dialog.
    d.fijarEleccion([&](const PeticionAbrir &) { return QStringList{respuesta}; });
    d.fijarEleccionGuardar([&](const PeticionGuardar &) { return respuesta; });

    // The -wal, -shm and -journal files are the ones SQLite keeps beside a database. For a folder
    // /tmp/abc the "../" entry gives /tmp/abc/../abc/norvane.db-wal, the same file spelled
    // otherwise. A name that merely starts like the database, such as norvane.db.txt, is allowed.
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
        // QDir::filePath keeps the ".." in the name, so the choosers receive the uncleaned path.
        respuesta = QDir(dir.path()).filePath(c.nombre);
        SCOPED_TRACE(c.nombre.toStdString());
        mensajes.limpiar();
        // A refused choice must also leave the last accepted name as it was.
        const QString antes = d.nombreArchivo();
        const QStringList abiertos = d.abrir(PeticionAbrir{QStringLiteral("Importar Archivo RIPS")});
        const QString guardado = d.guardar(PeticionGuardar{QStringLiteral("Exportar Archivo RIPS")});
        EXPECT_EQ(abiertos.isEmpty(), c.deLaBase);
        EXPECT_EQ(guardado.isEmpty(), c.deLaBase);
        if (c.deLaBase) {
            EXPECT_EQ(d.nombreArchivo(), antes);
            // One notice comes from abrir and one from guardar, in that order, each under the
            // title of its own request.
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
    // Drops the lambdas, which refer to locals of this test, before the singleton outlives them.
    d.fijarEleccion({});
    d.fijarEleccionGuardar({});
    // Static, because the pointer given to Inicializar is still in use after this test ends, when
    // mensajes is gone.
    static MensajesSinInterfaz sinMensajes;
    Inicializar(&sinMensajes);
}

// A file model made anywhere in the process (a completer's, a dialog's)
// guesses types by name before it lists anything: a file whose name says
// nothing is not read to find out it is a PDF.
TEST(DialogosArchivo, TodoModeloDeArchivosListaPorNombre)
{
    QTemporaryDir dir;
    // With no extension, only the content could give the type away.
    QFile pdf(dir.filePath(QStringLiteral("datos")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    pdf.close();
    ProtegerDialogosArchivo();

    QObject padre;
    auto *modelo = new QFileSystemModel(&padre);
    modelo->setRootPath(dir.path());
    bool listado = false;
    QObject::connect(modelo, &QFileSystemModel::directoryLoaded, [&] { listado = true; });
    // The model lists its folder in another thread, so the event loop has to run until the signal
    // has come and the file has an index.
    QTRY_VERIFY_WITH_TIMEOUT(listado && modelo->index(pdf.fileName()).isValid(), 20000);
    // Leaves time for file details that arrive after the listing, so that a late change of type
    // would be seen below.
    QTest::qWait(100);

    EXPECT_NE(dynamic_cast<const IconosPorNombre *>(modelo->iconProvider()), nullptr);
    EXPECT_NE(modelo->type(modelo->index(pdf.fileName())),
              QMimeDatabase().mimeTypeForName(QStringLiteral("application/pdf")).comment());
}

// The print dialog's output over a file of the open database, by any name,
// holds Imprimir back and says why; another name, or a printer instead of
// a file, lets it go.
TEST(DialogosArchivo, LaImpresionNoTomaUnArchivoDeLaBaseComoSalida)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("norvane.db"));
    for (const char *sufijo : {"", "-wal"}) {
        QFile f(base + QLatin1String(sufijo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString enlace = dir.filePath(QStringLiteral("informe.pdf"));
    // A hard link is the same file under an unrelated name. There is no link target to resolve, so
    // comparing paths alone would miss it.
    ASSERT_EQ(::link(QFile::encodeName(base).constData(), QFile::encodeName(enlace).constData()), 0);
    RegistrarBaseSqlite(base);
    ProtegerDialogosArchivo();

    QPrinter impresora;
    QPrintDialog d(&impresora);
    QTimer::singleShot(0, &d, [&] {
        QLineEdit *caja = nullptr;
        // The output box is recognised by its completer, which works on a file system model.
        for (QLineEdit *l : d.findChildren<QLineEdit *>())
            if (l->completer() && qobject_cast<QFileSystemModel *>(l->completer()->model()))
                caja = l;
        auto *botones = d.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
        auto *impresoras = d.findChild<QComboBox *>(QStringLiteral("printers"));
        if (caja && botones && impresoras) {
            // In Qt's Unix dialog the last entry prints to a PDF file, which puts the output box
            // in use.
            impresoras->setCurrentIndex(impresoras->count() - 1);
            QPushButton *imprimir = botones->button(QDialogButtonBox::Ok);
            const struct
            {
                QString salida;
                bool deLaBase;
            } casos[] = {
                {base, true},
                {base + QStringLiteral("-wal"), true},
                {enlace, true},
                {QDir::home().relativeFilePath(base), true},
                {dir.filePath(QStringLiteral("otro.pdf")), false},
                {dir.filePath(QStringLiteral("norvane.db.pdf")), false},
                {base, true},
                {QString(), false},
            };
            for (const auto &c : casos) {
                caja->setText(c.salida);
                SCOPED_TRACE(c.salida.toStdString());
                EXPECT_EQ(imprimir->isEnabled(), !c.deLaBase);
                EXPECT_EQ(caja->toolTip().startsWith(QStringLiteral("El archivo «")), c.deLaBase)
                    << caja->toolTip().toStdString();
            }
            caja->setText(base);
            // A disabled box stands for printing on a printer: the database's name is still in it
            // but no longer counts. Enabling it must hold the button back again although the text
            // has not changed.
            caja->setEnabled(false);
            EXPECT_TRUE(imprimir->isEnabled()) << "printing on a printer";
            caja->setEnabled(true);
            EXPECT_FALSE(imprimir->isEnabled());
        } else {
            ADD_FAILURE() << "the print dialog has no output box";
        }
        d.reject();
    });
    d.exec();
}
