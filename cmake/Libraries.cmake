# Outside libraries the core links against. Each subsystem adds its own here,
# and its Debian package to scripts/deps.
