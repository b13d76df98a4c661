// A process of the program as the tests on its SQLite files need it: the
// program's start-up protection of file dialogs, its database layer and its
// dialogs, driven by one command a line on stdin, each answered on stdout
// ("ok" or "error <why>").
//   abrir <database>            opens (creates) it; table Prueba (Valor)
//   insertar <value>            commits one row
//   dialogo <kind> <folder>     shows a dialog of the kind (abrir, guardar,
//                               bd) on the folder until its listing is
//                               complete, then closes it
//   salir                       closes the database and ends
#include "app/ui/frmBD.h"
#include "db/Database.h"
#include "ui/DialogoComun.h"
#include "ui/DialogosArchivo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using namespace norvane;

namespace {

QString real(const QString &carpeta)
{
    const QString c = QFileInfo(carpeta).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(carpeta) : c;
}

// Goes into the folder as the operator would, waits until the dialog's
// model has listed it (its entries, icons and types), then closes the
// dialog. Hooked when the dialog is polished, before its first listing.
class Navegante : public QObject
{
public:
    QString carpeta;
    bool listado = false;
    bool visto = false;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *d = qobject_cast<QFileDialog *>(o);
        if (!d || e->type() != QEvent::Polish || carpeta.isEmpty())
            return false;
        visto = true;
        auto *modelo = d->findChild<QFileSystemModel *>();
        if (!modelo)
            return false;
        connect(modelo, &QFileSystemModel::directoryLoaded, this,
                [this, d = QPointer<QFileDialog>(d)](const QString &c) {
                    if (listado || real(c) != real(carpeta))
                        return;
                    listado = true;
                    // The view asks for what it shows; let it.
                    QTimer::singleShot(500, this, [d] {
                        if (d)
                            d->reject();
                    });
                });
        QTimer::singleShot(0, this, [this, d = QPointer<QFileDialog>(d)] {
            if (d && !listado)
                d->setDirectory(carpeta);
        });
        QTimer::singleShot(20000, this, [d = QPointer<QFileDialog>(d)] {
            if (d)
                d->reject();
        });
        return false;
    }
};

QString dialogo(const QString &clase, const QString &carpeta, Navegante &navegante)
{
    navegante.carpeta = carpeta;
    navegante.listado = false;
    navegante.visto = false;
    if (clase == QLatin1String("abrir")) {
        ui::PeticionAbrir p;
        p.titulo = QStringLiteral("Importar Archivo RIPS");
        p.filtros = ui::FiltrosImportar(QStringLiteral("RIPS "), QStringLiteral("CT"));
        p.filtroInicial = 1;
        p.carpetaInicial = carpeta;
        ui::DialogoComun::instancia().abrir(p);
    } else if (clase == QLatin1String("guardar")) {
        ui::PeticionGuardar p;
        p.titulo = QStringLiteral("Exportar Archivo RIPS");
        p.filtros = {QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("RIPS (AF*.txt)")};
        p.filtroInicial = 1;
        p.carpetaInicial = carpeta;
        p.nombrePropuesto = QStringLiteral("AF000001.txt");
        ui::DialogoComun::instancia().guardar(p);
    } else if (clase == QLatin1String("bd")) {
        Configuracion cfg;
        frmBD f(cfg, QDir(carpeta).filePath(QStringLiteral("ninguno.ini")));
        f.cmdRutaBD_Click();
    } else {
        return QStringLiteral("error clase desconocida");
    }
    navegante.carpeta.clear();
    if (!navegante.visto)
        return QStringLiteral("error no se mostró el diálogo");
    return navegante.listado ? QStringLiteral("ok") : QStringLiteral("error la carpeta no se listó");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ui::ProtegerDialogosArchivo();
    Navegante navegante;
    app.installEventFilter(&navegante);

    std::unique_ptr<Database> db;
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QString orden = QString::fromStdString(linea).trimmed();
        const QString verbo = orden.section(u' ', 0, 0);
        const QString resto = orden.section(u' ', 1);
        QString respuesta = QStringLiteral("ok");
        try {
            if (verbo == QLatin1String("abrir")) {
                ParametrosConexion p;
                p.motor = Motor::SQLite;
                p.baseDatos = resto;
                p.crearArchivo = true;
                auto a = Database::abrir(p);
                if (!a.db)
                    respuesta = QStringLiteral("error ") + a.detalle;
                else {
                    db = std::move(a.db);
                    db->ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS Prueba (Valor TEXT)"));
                }
            } else if (verbo == QLatin1String("insertar") && db) {
                db->ejecutar(QStringLiteral("INSERT INTO Prueba (Valor) VALUES (?)"), {resto});
            } else if (verbo == QLatin1String("dialogo")) {
                respuesta = dialogo(resto.section(u' ', 0, 0), resto.section(u' ', 1), navegante);
            } else if (verbo == QLatin1String("salir")) {
                db.reset();
                std::cout << "ok" << std::endl;
                return 0;
            } else {
                respuesta = QStringLiteral("error orden desconocida: ") + orden;
            }
        } catch (const std::exception &e) {
            respuesta = QStringLiteral("error ") + QString::fromUtf8(e.what());
        }
        std::cout << respuesta.toStdString() << std::endl;
    }
    return 0;
}
