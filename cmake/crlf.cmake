# Copies a text file with CR LF line ends, as the text files of Windows have them:
#   cmake -P cmake/crlf.cmake SOURCE COPY
# A line that ends with CR LF already keeps it.
file(READ "${CMAKE_ARGV3}" content)
string(REPLACE "\r\n" "\n" content "${content}")
string(REPLACE "\n" "\r\n" content "${content}")
file(WRITE "${CMAKE_ARGV4}" "${content}")
