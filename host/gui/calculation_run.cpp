#include "calculation_run.h"

#include "system.h"

#include <QEventLoop>
#include <QThread>

#include <utility>

CalculationRun::CalculationRun(std::function<bool()> work, QObject* parent) : QObject(parent), m_windowThread(thread())
{
    // The work's message boxes come here while it runs; the window's own go on
    // to the responder it had.
    m_previous = &ui::current_responder();
    ui::set_responder(this);
    m_clock.start();
    m_thread = QThread::create([this, work = std::move(work)] {
        m_offWindowThread = QThread::currentThread() != m_windowThread;
        // The calculation's own messages (a value it refuses, say) are kept
        // with its boxes; without a sink they would go to standard error.
        sys::MessageSink previous = sys::set_message_sink([this](const sys::Message& m) { keep(m.text); });
        m_result = work();
        sys::set_message_sink(std::move(previous));
    });
    connect(m_thread, &QThread::finished, this, &CalculationRun::on_thread_finished, Qt::QueuedConnection);
    m_thread->start();
}

CalculationRun::~CalculationRun()
{
    m_thread->wait();
    if (!m_done) ui::set_responder(m_previous);
    delete m_thread;
}

void CalculationRun::on_thread_finished()
{
    if (m_done) return;
    m_thread->wait();
    m_done = true;
    ui::set_responder(m_previous);
    emit finished();
}

bool CalculationRun::wait()
{
    if (!m_done) {
        QEventLoop loop;
        connect(this, &CalculationRun::finished, &loop, &QEventLoop::quit);
        if (!m_done) loop.exec();
    }
    return m_result;
}

std::vector<std::string> CalculationRun::kept_messages()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

void CalculationRun::keep(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.push_back(text);
}

int CalculationRun::message_box(const std::string& text, const std::string& caption, unsigned style)
{
    if (QThread::currentThread() == m_windowThread) return m_previous->message_box(text, caption, style);
    keep(text);
    return sys::default_answer(style);
}

void CalculationRun::notice(const std::string& text)
{
    if (QThread::currentThread() == m_windowThread) return m_previous->notice(text);
    keep(text);
}

bool CalculationRun::file_dialog(ui::FileDialogRequest& request)
{
    return QThread::currentThread() == m_windowThread && m_previous->file_dialog(request);
}

int CalculationRun::DoModal(ui::CDialog& dialog)
{
    return QThread::currentThread() == m_windowThread ? m_previous->DoModal(dialog) : ui::kIdCancel;
}
