#include "platform/loop/NameOnlyFileIconProvider.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void makeFifo(const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0); }

// Should anything open one of the FIFOs and wait there for a writer, this opens and closes their
// writing ends after a while, so the test fails instead of hanging.
class FifoRescuer {
 public:
  explicit FifoRescuer(QStringList fifos)
      : m_fifos(std::move(fifos)), m_thread([this] { run(); }) {}
  ~FifoRescuer() {
    {
      std::lock_guard lock(m_mutex);
      m_done = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }
  bool rescued() const { return m_rescued; }

 private:
  void run() {
    std::unique_lock lock(m_mutex);
    if (m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; })) return;
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; })) {
      for (const QString& fifo : m_fifos) {
        // Succeeds only while a reader waits in open().
        const int fd = ::open(QFile::encodeName(fifo), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        m_rescued = true;
      }
    }
  }

  QStringList m_fifos;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_done = false;
  std::atomic<bool> m_rescued = false;
  std::thread m_thread;
};

// A folder as a file panel lists it: files of several kinds, a FIFO, and a file that a FIFO
// replaced after it was listed. Answering for all of it opens none of them.
TEST(NameOnlyFileIconProvider, AnswersForAListedFolderWithoutOpeningAnyFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  writeFile(dir.filePath("recording.txt"), "VORN<sepcodes 0D,09>:Date_Time\tTempC\r");
  writeFile(dir.filePath("export.pdf"), "%PDF-1.4\n");
  writeFile(dir.filePath("no extension"), "\x89PNG\r\n\x1a\n");
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  makeFifo(dir.filePath("pipe.txt"));
  QFileInfoList listed =
      QDir(dir.path())
          .entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  ASSERT_EQ(listed.size(), 5);
  writeFile(dir.filePath("swapped"), "data");
  QFileInfo swapped(dir.filePath("swapped"));
  ASSERT_TRUE(swapped.isFile());  // as listed: a file
  makeFifo(dir.filePath("fifo"));
  ASSERT_EQ(
      ::rename(QFile::encodeName(dir.filePath("fifo")), QFile::encodeName(dir.filePath("swapped"))),
      0);
  listed << swapped;

  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()), IN_OPEN), 0);

  NameOnlyFileIconProvider provider;
  QStringList types;
  {
    FifoRescuer rescuer({dir.filePath("pipe.txt"), dir.filePath("swapped")});
    for (const QFileInfo& info : listed) {
      provider.icon(info);
      types << provider.type(info);
    }
    EXPECT_FALSE(rescuer.rescued()) << "waited in opening a FIFO";
  }

  QStringList opened;
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
    for (char* p = events; p < events + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      opened << (event->len ? QString::fromLocal8Bit(event->name) : QString("the folder"));
      p += sizeof(inotify_event) + event->len;
    }
  }
  ::close(watch);
  EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();

  // Still told apart by name: a folder, files whose names say different kinds, and a file whose
  // name says nothing.
  for (const QString& type : types) EXPECT_FALSE(type.isEmpty());
  EXPECT_EQ(provider.type(QFileInfo(dir.filePath("folder"))), "Folder");
  EXPECT_NE(provider.type(QFileInfo(dir.filePath("recording.txt"))),
            provider.type(QFileInfo(dir.filePath("export.pdf"))));
  EXPECT_EQ(provider.type(QFileInfo(dir.filePath("no extension"))), "File");
}

}  // namespace
