// Keeps the library non-empty while its services are written.
namespace platform_os_detail { int placeholder = 0; }
