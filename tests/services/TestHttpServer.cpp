/*
 * Runs a small HTTP server for tests on a background thread, one request per connection. Impl
 * listens on a port the system picks and reads each request with readRequest. It stores a copy
 * under a mutex, then passes the request to the handler along with a SocketConnection over the
 * same socket, and closes that socket once the handler returns. Tests read the stored requests
 * from another thread through getRequests and waitForRequests. The canned handlers reply, hang and
 * trickle use only the Connection interface, so they stop when send fails or isFinished reports
 * that the client left or the server is stopping.
 */
#include "TestHttpServer.h"

#include <sys/socket.h>

#include <cerrno>

#include <mutex>

namespace servicetests
{
namespace
{
    // Gives the reason phrase for the status line; any status not listed gets the word Status, so
    // a 418 goes out as "HTTP/1.1 418 Status".
    juce::String reasonFor (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 302: return "Found";
            case 401: return "Unauthorized";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            default:  return "Status";
        }
    }

    class SocketConnection : public TestHttpServer::Connection
    {
    public:
        // Holds references only: the socket and the server thread must outlive the connection,
        // which Impl::run ensures by keeping both alive for the whole handler call.
        SocketConnection (juce::StreamingSocket& s, juce::Thread& t) : socket (s), thread (t) {}

        // Loops because one send call may write only part of the buffer; a 10-byte chunk written
        // as 6 then 4 advances bytes by 6 and leaves size at 4 for the next pass.
        bool send (const void* data, size_t size) override
        {
            auto* bytes = static_cast<const char*> (data);

            while (size > 0)
            {
                // MSG_NOSIGNAL: a client that hung up must not kill the test program.
                const auto sent = ::send (socket.getRawSocketHandle(), bytes, size, MSG_NOSIGNAL);

                // A full send buffer or an interrupted call is not an end: it waits up to 20 ms
                // for the socket to become writable and retries, unless the server is stopping, so
                // a client that stops reading cannot hold the thread past stopThread.
                if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                {
                    if (thread.threadShouldExit())
                        return false;

                    socket.waitUntilReady (false, 20);
                    continue;
                }

                // Any other error, or zero bytes sent, means the client is gone.
                if (sent <= 0)
                    return false;

                bytes += sent;
                size -= (size_t) sent;
            }

            return true;
        }

        // Answers without blocking: a socket with nothing readable counts as open, and a readable
        // one is peeked at, so client data stays in place and only a close (0) or error (negative)
        // counts as finished.
        bool isFinished() override
        {
            if (thread.threadShouldExit())
                return true;

            if (socket.waitUntilReady (true, 0) != 1)
                return false;

            char probe;
            return ::recv (socket.getRawSocketHandle(), &probe, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
        }

    private:
        juce::StreamingSocket& socket;
        juce::Thread& thread;
    };

    /** Reads until the end of the header block (and the announced body), a TLS handshake, the
        client's close, or a short deadline. */
    TestHttpServer::Request readRequest (juce::StreamingSocket& socket)
    {
        TestHttpServer::Request request;
        juce::MemoryOutputStream raw (request.raw, false);
        // Five seconds bound the whole read, so a client that connects and never sends still lets
        // the thread move on.
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        // Stays -1 until the blank line ending the headers arrives, then holds the offset of that
        // \r\n\r\n.
        int headerEnd = -1;
        juce::int64 bodyLength = 0;

        while (juce::Time::getMillisecondCounter() < deadline)
        {
            if (socket.waitUntilReady (true, 20) != 1)
                continue;

            char buffer[4096];
            const auto numRead = socket.read (buffer, (int) sizeof (buffer), false);

            // The client closed or the read failed: whatever has arrived so far is returned as the
            // request.
            if (numRead <= 0)
                break;

            // Every received byte is kept in raw, which is what a test inspects when the client
            // did not speak HTTP.
            raw.write (buffer, (size_t) numRead);
            raw.flush();

            const auto* bytes = static_cast<const char*> (request.raw.getData());

            if (! juce::CharacterFunctions::isLetter ((juce::juce_wchar) (unsigned char) bytes[0]))
                break; // not HTTP (a TLS client hello, for instance)

            // The whole buffer is decoded again on each read, so the search still finds a blank
            // line that was split across two reads.
            const auto text = juce::String::fromUTF8 (bytes, (int) request.raw.getSize());

            if (headerEnd < 0)
            {
                headerEnd = text.indexOf ("\r\n\r\n");

                if (headerEnd >= 0)
                {
                    const auto lines = juce::StringArray::fromLines (text.substring (0, headerEnd));
                    const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");
                    request.method = requestLine[0];
                    request.path = requestLine[1];

                    for (int i = 1; i < lines.size(); ++i)
                        request.headers.set (lines[i].upToFirstOccurrenceOf (":", false, false).trim(),
                                             lines[i].fromFirstOccurrenceOf (":", false, false).trim());

                    // A missing Content-Length gives 0, so a GET is complete as soon as its
                    // headers are in.
                    bodyLength = request.headers["Content-Length"].getLargeIntValue();
                }
            }

            // With headers ending at offset 100 and Content-Length 13, this needs 117 bytes, then
            // copies exactly those 13 body bytes and ignores any after them.
            if (headerEnd >= 0 && (juce::int64) request.raw.getSize() >= headerEnd + 4 + bodyLength)
            {
                request.body.append (bytes + headerEnd + 4, (size_t) bodyLength);
                break;
            }
        }

        return request;
    }
} // namespace

//==============================================================================
class TestHttpServer::Impl : public juce::Thread
{
public:
    // The no_proxy settings apply to the whole process and stay after the server is destroyed.
    // Port 0 lets the system choose, and the port is read back before the thread starts, so
    // getPort is valid as soon as construction returns.
    Impl (Handler h, const juce::String& address)
        : juce::Thread ("Test HTTP server"), handler (std::move (h)), bindAddress (address)
    {
        // A proxy configured in the environment must not see the loopback requests.
        ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
        ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

        listener.createListener (0, bindAddress);
        port = listener.getBoundPort();
        startThread();
    }

    // The handlers watch threadShouldExit through the connection, so a hanging or trickling
    // handler returns within stopThread's 10 seconds; the listener closes only after the thread
    // has stopped.
    ~Impl() override
    {
        stopThread (10000);
        listener.close();
    }

    // Serves one connection at a time, so a slow handler delays the next client's accept.
    void run() override
    {
        while (! threadShouldExit())
        {
            if (listener.waitUntilReady (true, 20) != 1)
                continue;

            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

            if (client == nullptr)
                continue;

            // The request is recorded before the handler runs, so waitForRequests can return while
            // the handler is still sending, which the cancellation tests rely on.
            auto request = readRequest (*client);

            {
                const std::lock_guard<std::mutex> lock (requestsMutex);
                requests.push_back (request);
            }

            SocketConnection connection (*client, *this);
            handler (request, connection);
            // Closing after the handler lets the client see the end of a Connection: close
            // response.
            client->close();
        }
    }

    Handler handler;
    juce::String bindAddress;
    juce::StreamingSocket listener;
    int port = -1;
    // Mutable so the const getRequests can lock it.
    mutable std::mutex requestsMutex;
    std::vector<Request> requests;
};

TestHttpServer::TestHttpServer (Handler handler, const juce::String& bindAddress)
    : impl (std::make_unique<Impl> (std::move (handler), bindAddress))
{
}

TestHttpServer::~TestHttpServer() = default;

int TestHttpServer::getPort() const { return impl->port; }

juce::String TestHttpServer::getBaseUrl() const { return "http://" + impl->bindAddress + ":" + juce::String (impl->port); }

// Returns a copy, so the caller reads it without holding the lock.
std::vector<TestHttpServer::Request> TestHttpServer::getRequests() const
{
    const std::lock_guard<std::mutex> lock (impl->requestsMutex);
    return impl->requests;
}

// Polls every 5 ms and counts every request since the server started, not since this call.
bool TestHttpServer::waitForRequests (size_t count, int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (getRequests().size() < count)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

// Captures everything by value, so the handler outlives its arguments. Content-Length counts UTF-8
// bytes: a body of "é" announces 2.
TestHttpServer::Handler TestHttpServer::reply (int status, const juce::String& contentType, const juce::String& body,
                                               const juce::StringPairArray& extraHeaders)
{
    return [=] (const Request&, Connection& connection)
    {
        juce::String head;
        head << "HTTP/1.1 " << status << " " << reasonFor (status) << "\r\n"
             << "Content-Type: " << contentType << "\r\n"
             << "Content-Length: " << (juce::int64) body.getNumBytesAsUTF8() << "\r\n"
             << "Connection: close\r\n";

        for (int i = 0; i < extraHeaders.size(); ++i)
            head << extraHeaders.getAllKeys()[i] << ": " << extraHeaders.getAllValues()[i] << "\r\n";

        head << "\r\n";

        // The body is sent only if the head went out.
        if (connection.send (head))
            connection.send (body);
    };
}

TestHttpServer::Handler TestHttpServer::hang()
{
    return [] (const Request&, Connection& connection)
    {
        while (! connection.isFinished())
            juce::Thread::sleep (10);
    };
}

// With the default 20 ms, ten bytes go out about 50 times a second, roughly 500 bytes a second, so
// the announced 100000000 bytes would take more than two days.
TestHttpServer::Handler TestHttpServer::trickle (int pauseMs)
{
    return [pauseMs] (const Request&, Connection& connection)
    {
        if (! connection.send ("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000000\r\n\r\n["))
            return;

        while (! connection.isFinished() && connection.send ("0,0,0,0,0,"))
            juce::Thread::sleep (pauseMs);
    };
}

// Binds port 0 to learn a free port, then closes the listener so nothing answers on it.
int TestHttpServer::unusedPort()
{
    juce::StreamingSocket probe;
    probe.createListener (0, "127.0.0.1");
    const auto port = probe.getBoundPort();
    probe.close();
    return port;
}
} // namespace servicetests
