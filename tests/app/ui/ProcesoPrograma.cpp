// A process of the program as the tests on its SQLite files need it: the
// program's start-up protection of file dialogs, its database layer and its
// dialogs, driven by one command a line on stdin, each answered on stdout
// ("ok" or "error <why>").
//   abrir <database>            opens (creates) it; table Prueba (Valor)
//   insertar <value>            commits one row
//   filas                       "ok" and the rows' values in order
//   dialogo <kind> <folder>     shows a dialog of the kind (abrir, guardar,
//                               bd) on the folder until its listing is
//                               complete, then closes it; of kind impresion,
//                               types the folder and "n" into the print
//                               dialog's output box and asks the entries it
//                               completes for their icon and type
//   imprimir <file>             names the file as the print dialog's output
//                               and presses Imprimir, then Enter
//   imprimir <from> <file> <target> [duro] [teclado] [si]
//                               prints from the report viewer (visor: a
//                               report of table Prueba), its Vista
//                               preliminar (preliminar) or the job log
//                               (trabajo) through the print dialog: its PDF
//                               entry, <file> typed as the output, then
//                               <file> made a symbolic (a hard: duro) link
//                               to <target> (none for "-"), and Imprimir, by
//                               mouse or by keyboard; the program's real
//                               message boxes answered Aceptar, or No (si:
//                               Sí) to a question. "ok" and the text of each
//                               message box shown, "|" between them
//   elegir <file>               the load's file choice (Ctrl+G) returns the
//                               file, which the load then reads
//   escribir <writer> <file>    one of the program's writers writes the file:
//                               exportacion (an export's file), lista (the
//                               mass-load list), ajustes (the settings file),
//                               trabajo (the job log printed to a PDF file),
//                               pdf (a report of table Prueba exported),
//                               rechazos (a load's rejection listing, <file>
//                               the data folder: Rechazos/EPS001/00_0000/
//                               EPS001_CT000001.Err in it); "ok escrito", or
//                               "ok rechazado" and what the operator is told
//   cerrojo <key>               a load's lock on the remission <key> taken
//                               and given back, then a look at the
//                               remissions under load: "ok tomado" or "ok
//                               rechazado" and why
//   arrancar                    the program's start, with its settings file
//                               where NORVANE_INI or the platform puts it,
//                               every window it opens closed at once: "ok
//                               iniciado", or "ok terminado" and what the
//                               operator is told
//   salir                       closes the database and ends
#include "app/ui/MDIMain.h"
#include "app/ui/frmBD.h"
#include "common/IniFile.h"
#include "common/Mensajes.h"
#include "db/ProveedorCerrojos.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "export/ArchivoExportacion.h"
#include "load/checks/ReporteErr.h"
#include "load/ui/ListaCargue.h"
#include "reporting/DocumentoReporte.h"
#include "reporting/ReporteCargado.h"
#include "reporting/ui/VisorReporte.h"
#include "ui/DialogoComun.h"
#include "ui/DialogosArchivo.h"
#include "ui/MensajesQt.h"
#include "ui/Proceso.h"
#include "ui/TraduccionQt.h"

#include "DialogosModales.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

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

// The print dialog's output box: the line edit that completes file names.
QLineEdit *cajaDeSalida(QDialog &d)
{
    for (QLineEdit *caja : d.findChildren<QLineEdit *>())
        if (caja->completer() && qobject_cast<QFileSystemModel *>(caja->completer()->model()))
            return caja;
    return nullptr;
}

// Shows the print dialog with its PDF entry (the output box in use) and
// runs the operator's steps on it; any message it shows is answered No or
// closed. Returns what the steps say, or why they could not run.
QString conDialogoDeImpresion(const std::function<QString(QPrintDialog &, QLineEdit &)> &pasos)
{
    QPrinter impresora;
    QPrintDialog d(&impresora);
    QString resultado = QStringLiteral("error no se mostró el diálogo");
    QTimer mensajes;
    QObject::connect(&mensajes, &QTimer::timeout, [] {
        if (auto *m = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (QAbstractButton *no = m->button(QMessageBox::No))
                no->click();
            else
                m->close();
        }
    });
    mensajes.start(50);
    QTimer::singleShot(0, &d, [&] {
        QLineEdit *caja = cajaDeSalida(d);
        if (!caja) {
            resultado = QStringLiteral("error sin caja de salida");
            d.reject();
            return;
        }
        if (auto *impresoras = d.findChild<QComboBox *>(QStringLiteral("printers")); impresoras && !caja->isEnabled())
            impresoras->setCurrentIndex(impresoras->count() - 1);
        if (!caja->isEnabled()) {
            resultado = QStringLiteral("error la caja de salida no se habilitó");
            d.reject();
            return;
        }
        resultado = pasos(d, *caja);
        if (d.isVisible())
            d.reject();
    });
    d.exec();
    return resultado;
}

void esperar(int ms, const std::function<bool()> &hasta = {})
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !(hasta && hasta()))
        QTest::qWait(20);
}

// Types the folder and "n" as the operator does; once the box's model has
// listed the folder, asks each entry the completion offers for its icon
// and type, as the list and its tooltips do.
QString completarEnImpresion(const QString &carpeta)
{
    return conDialogoDeImpresion([&](QPrintDialog &, QLineEdit &caja) {
        auto *modelo = qobject_cast<QFileSystemModel *>(caja.completer()->model());
        bool listado = false;
        QObject::connect(modelo, &QFileSystemModel::directoryLoaded, &caja,
                         [&](const QString &c) { listado = listado || real(c) == real(carpeta); });
        caja.setFocus();
        caja.selectAll();
        // At an operator's pace: the list follows the folders as they load.
        const QString escrito = QDir::toNativeSeparators(carpeta) + QStringLiteral("/n");
        for (const QChar c : escrito) {
            QTest::keyClicks(&caja, QString(c));
            esperar(40);
        }
        esperar(20000, [&] { return listado; });
        if (!listado)
            return QStringLiteral("error la carpeta no se listó");
        esperar(500);
        QAbstractItemModel *lista = caja.completer()->completionModel();
        int vistos = 0;
        for (int i = 0; i < lista->rowCount(); ++i) {
            const QModelIndex e = lista->index(i, 0);
            e.data(Qt::DecorationRole);
            const QModelIndex enModelo = modelo->index(e.data(QFileSystemModel::FilePathRole).toString());
            modelo->fileIcon(enModelo);
            modelo->type(enModelo);
            vistos += enModelo.isValid();
        }
        return vistos > 0 ? QStringLiteral("ok") : QStringLiteral("error no se completó nada");
    });
}

// Names the file as the output and tries to print: the Imprimir button,
// then Enter in the box.
QString imprimirEn(const QString &archivo)
{
    return conDialogoDeImpresion([&](QPrintDialog &d, QLineEdit &caja) {
        caja.setFocus();
        caja.selectAll();
        QTest::keyClicks(&caja, QDir::toNativeSeparators(archivo));
        auto *botones = d.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
        if (QPushButton *imprimir = botones ? botones->button(QDialogButtonBox::Ok) : nullptr)
            QTest::mouseClick(imprimir, Qt::LeftButton);
        if (d.isVisible())
            QTest::keyClick(&caja, Qt::Key_Return);
        esperar(300);
        return QStringLiteral("ok");
    });
}

// A report of table Prueba, for the viewer and the PDF writer.
QString plantillaPrueba(const QTemporaryDir &dir)
{
    const QString plantilla = dir.filePath(QStringLiteral("Prueba.nrp"));
    QFile f(plantilla);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(R"({"formato": "norvane-reporte/1", "titulo": "Prueba",
               "pagina": {"papel": "carta", "orientacion": "vertical"},
               "datos": {"desde": "Prueba", "orden": ["Valor"]},
               "columnas": [{"campo": "Valor", "titulo": "Valor", "ancho": 40}]})");
    return plantilla;
}

// What the program tells the operator, kept.
class MensajesGuardados final : public InterfazMensajes
{
public:
    QStringList textos;
    void mostrar(const QString &, const QString &texto, Icono) override { textos << texto; }
    bool preguntar(const QString &, const QString &texto, Icono, bool) override
    {
        textos << texto;
        return false;
    }
};

MensajesGuardados &mensajesDelPrograma()
{
    static MensajesGuardados m;
    return m;
}

// What the program's channel was told since the last call.
QStringList textosDelPrograma()
{
    return std::exchange(mensajesDelPrograma().textos, {});
}

// How the operator prints to a file in a window that prints through the
// print dialog: in the dialog, the PDF entry, `archivo` typed, then, as
// someone else might meanwhile, `archivo` made a link (symbolic or hard) to
// `objetivo` ("-": none), and Imprimir pressed. With Vista preliminar, its
// Imprimir first. Every message box is a real one, answered in its loop:
// Aceptar, or `si` to a question; a dialog left up is closed.
struct Impresion
{
    QString archivo;
    QString objetivo;
    bool enlaceDuro = false;
    prueba::DialogosModales::Entrada entrada = prueba::DialogosModales::Entrada::Raton;
    bool si = false;
};

bool imprimirEnElDialogo(QWidget &w, const Impresion &i)
{
    using Entrada = prueba::DialogosModales::Entrada;
    auto *d = qobject_cast<QPrintDialog *>(&w);
    QLineEdit *caja = d ? cajaDeSalida(*d) : nullptr;
    if (auto *impresoras = d ? d->findChild<QComboBox *>(QStringLiteral("printers")) : nullptr;
        impresoras && caja && !caja->isEnabled())
        impresoras->setCurrentIndex(impresoras->count() - 1);
    if (!caja || !caja->isEnabled())
        return false;
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, QDir::toNativeSeparators(i.archivo));
    esperar(100);
    if (i.objetivo != QLatin1String("-")) {
        const bool hecho = i.enlaceDuro ? ::link(QFile::encodeName(i.objetivo).constData(),
                                                 QFile::encodeName(i.archivo).constData()) == 0
                                        : QFile::link(i.objetivo, i.archivo);
        if (!hecho)
            return false;
    }
    auto *botones = d->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    QPushButton *imprimir = botones ? botones->button(QDialogButtonBox::Ok) : nullptr;
    if (!imprimir)
        return false;
    if (i.entrada == Entrada::Raton)
        QTest::mouseClick(imprimir, Qt::LeftButton);
    else
        QTest::keyClick(caja, Qt::Key_Return);
    return true;
}

// Vista preliminar's own Imprimir, on its tool bar.
bool imprimirDesdeLaVista(QWidget &w)
{
    const QString imprimir = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QToolBar *barra : w.findChildren<QToolBar *>())
        for (QAction *a : barra->actions())
            if (QString(a->text()).remove(u'&') == imprimir)
                if (QWidget *b = barra->widgetForAction(a)) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    return true;
                }
    return false;
}

QString imprimir(const QString &desde, const Impresion &i, const Database *db)
{
    using Dialogos = prueba::DialogosModales;
    // The operator's own message boxes, as the program shows them.
    InterfazMensajes &guardados = MensajesPrograma();
    Inicializar(&ui::MensajesDelPrograma());
    Dialogos dialogos;
    dialogos.responderSinCola([&i](QWidget &w) {
        if (!qobject_cast<QMessageBox *>(&w))
            return false;
        return Dialogos::boton(QStringLiteral("Aceptar"), i.entrada)(w) ||
               Dialogos::boton(i.si ? QStringLiteral("Sí") : QStringLiteral("No"), i.entrada)(w);
    });
    if (desde == QLatin1String("preliminar"))
        dialogos.responder(imprimirDesdeLaVista);
    dialogos.responder([&i](QWidget &w) { return imprimirEnElDialogo(w, i); });
    QTemporaryDir dir;
    reporte::ReporteCargado r;
    std::unique_ptr<QWidget> ventana;
    QAbstractButton *boton = nullptr;
    if ((desde == QLatin1String("visor") || desde == QLatin1String("preliminar")) && db) {
        r.abrir(plantillaPrueba(dir));
        r.conectar(*db);
        auto *visor = new ui::VisorReporte;
        ventana.reset(visor);
        visor->show();
        visor->mostrarReporte(&r);
        boton = desde == QLatin1String("visor") ? visor->btnImprimir : visor->btnVistaPreliminar;
    } else if (desde == QLatin1String("trabajo")) {
        auto *proceso = new ui::Proceso(ui::MensajesDelPrograma());
        ventana.reset(proceso);
        proceso->show();
        boton = proceso->BtnImprimirJob;
    }
    QString resultado = QStringLiteral("error origen desconocido");
    if (boton) {
        boton->click();
        esperar(300);
        resultado = QStringLiteral("ok");
        for (const Dialogos::Visto &v : dialogos.vistos())
            if (v.clase != QLatin1String("QMessageBox") && !v.respondido)
                resultado = QStringLiteral("error no se pudo imprimir en ") + v.clase;
    }
    Inicializar(&guardados);
    // One line an answer: a message's own line breaks written as \n.
    const QString textos = dialogos.mensajes().join(u'|').replace(u'\n', QStringLiteral("\\n"));
    return textos.isEmpty() ? resultado : resultado + u' ' + textos;
}

// The load's choice of a control file (Ctrl+G), the operator choosing the
// file; whatever comes back the load reads.
QString elegirParaCargar(const QString &archivo)
{
    ui::DialogoComun &d = ui::DialogoComun::instancia();
    d.fijarEleccion([archivo](const ui::PeticionAbrir &) { return QStringList{archivo}; });
    ui::PeticionAbrir p;
    p.titulo = QStringLiteral("Importar Archivo RIPS");
    p.filtros = ui::FiltrosImportar(QStringLiteral("RIPS "), QStringLiteral("CT"));
    const QStringList elegidos = d.abrir(p);
    d.fijarEleccion({});
    for (const QString &e : elegidos) {
        QFile f(e);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }
    return elegidos.isEmpty() ? QStringLiteral("ok") : QStringLiteral("error la carga leyó ") + elegidos.join(u' ');
}


// One writer of the program writes `ruta`, as it does in its run.
QString escribir(const QString &escritor, const QString &ruta, const Database *db)
{
    QString error;
    bool escrito = false;
    if (escritor == QLatin1String("exportacion")) {
        ArchivoExportacion a(ruta);
        escrito = a.abrir();
        if (escrito) {
            a.campo(u"EPS001");
            escrito = a.terminarLinea() && a.cerrar();
        }
        error = a.error();
    } else if (escritor == QLatin1String("lista")) {
        escrito = EscribirListaCargue(ruta, {QStringLiteral("EPS001, 01/01/2024, C:\\RIPS\\CT000001.txt")}, &error);
    } else if (escritor == QLatin1String("ajustes")) {
        IniFile ini(ruta);
        escrito = ini.writeString(QStringLiteral("Main"), QStringLiteral("PathDB"), QStringLiteral("x;"));
        error = ini.error();
    } else if (escritor == QLatin1String("trabajo")) {
        MensajesGuardados mensajes;
        ui::Proceso proceso(mensajes);
        proceso.fijarEleccionImpresora([&](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(ruta);
            return true;
        });
        proceso.BtnImprimirJob->click();
        escrito = mensajes.textos.isEmpty();
        error = mensajes.textos.join(u'\n');
    } else if (escritor == QLatin1String("pdf") && db) {
        QTemporaryDir dir;
        const QString plantilla = plantillaPrueba(dir);
        if (plantilla.isEmpty())
            return QStringLiteral("error sin plantilla");
        reporte::ReporteCargado r;
        r.abrir(plantilla);
        r.conectar(*db);
        escrito = r.documento().exportarPdf(ruta, &error);
    } else if (escritor == QLatin1String("rechazos")) {
        escrito = !ReporteErr::crear(ruta, QStringLiteral("EPS001"), QString(), QStringLiteral("CT000001"), &error)
                       .isEmpty();
    } else {
        return QStringLiteral("error escritor desconocido");
    }
    return escrito ? QStringLiteral("ok escrito") : QStringLiteral("ok rechazado ") + error;
}

// A load's lock on a remission, then the export's look at the remissions
// under load, as they reach the lock file.
QString cerrojo(const Database &db, const QString &clave)
{
    try {
        std::unique_ptr<CerrojoRemision> c = db.dialecto().cerrojos().cerrojo(db, clave, EspacioCerrojo::Remision);
        if (!c->intentar())
            return QStringLiteral("error ocupado");
        c->liberar();
        db.dialecto().cerrojos().ocupadas(db, {clave});
        db.dialecto().cerrojos().tomadas(db);
    } catch (const DbError &e) {
        return QStringLiteral("ok rechazado ") + e.textoDriver();
    }
    return QStringLiteral("ok tomado");
}

// The program's start as main() runs it, its windows closed as soon as
// they show (a message, the set-up form, the login).
QString arrancar()
{
    textosDelPrograma();
    QTimer cerrar;
    QObject::connect(&cerrar, &QTimer::timeout, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    cerrar.start(50);
    MDIMain ventana(MDIMain::Opciones{{}, QDir::temp().filePath(QStringLiteral("norvane-prueba-arranque-%1.lock").arg(QCoreApplication::applicationPid())), {}});
    ventana.fijarSalida([](int) {});
    const bool iniciado = ventana.Iniciar();
    return (iniciado ? QStringLiteral("ok iniciado ") : QStringLiteral("ok terminado ")) +
           textosDelPrograma().join(u'|');
}

QString dialogo(const QString &clase, const QString &carpeta, Navegante &navegante)
{
    if (clase == QLatin1String("impresion"))
        return completarEnImpresion(carpeta);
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
    ui::CargarTraduccionQt(app);
    ui::ProtegerDialogosArchivo();
    Inicializar(&mensajesDelPrograma());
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
            } else if (verbo == QLatin1String("filas") && db) {
                respuesta = QStringLiteral("ok ") +
                            db->escalar(QStringLiteral("SELECT group_concat(Valor, ' ') FROM "
                                                       "(SELECT Valor FROM Prueba ORDER BY Valor)"))
                                .toString();
            } else if (verbo == QLatin1String("imprimir") && resto.contains(u' ')) {
                const QStringList a = resto.split(u' ');
                Impresion i{a.value(1), a.value(2)};
                i.enlaceDuro = a.contains(QStringLiteral("duro"));
                if (a.contains(QStringLiteral("teclado")))
                    i.entrada = prueba::DialogosModales::Entrada::Teclado;
                i.si = a.contains(QStringLiteral("si"));
                respuesta = imprimir(a.value(0), i, db.get());
            } else if (verbo == QLatin1String("imprimir")) {
                respuesta = imprimirEn(resto);
            } else if (verbo == QLatin1String("escribir")) {
                respuesta = escribir(resto.section(u' ', 0, 0), resto.section(u' ', 1), db.get());
            } else if (verbo == QLatin1String("elegir")) {
                respuesta = elegirParaCargar(resto);
            } else if (verbo == QLatin1String("cerrojo") && db) {
                respuesta = cerrojo(*db, resto);
            } else if (verbo == QLatin1String("arrancar")) {
                respuesta = arrancar();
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
